// The game-services leaderboard: signs the player in, reports the highest cleared stage and
// opens the board. A scene button calls OnBtnShowLeaderBoardClicked.
#pragma once

#include <functional>

#include "engine/core/Component.h"

class LeaderboardController : public engine::Component {
  public:
    /// Where the reported score comes from: the player's highest cleared stage
    /// (MainController::instance->userInfo().clearedStage()), bound by the app at start-up.
    static inline std::function<int()> clearedStage;

    void OnBtnShowLeaderBoardClicked();
    /// Shows the board when signed in; otherwise signs in and shows it only on success.
    void TryLogin();
    /// Reports the score (its completion is ignored) and opens the board of the setting
    /// "leaderboard_id".
    void ShowLeaderBoard();

  protected:
    void Awake() override;
};
