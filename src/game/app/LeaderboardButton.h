// Binds the button it sits on (a CommonButton) to the leaderboard: a press calls
// LeaderboardController::OnBtnShowLeaderBoardClicked on the run's controller.
#pragma once

#include "engine/core/Component.h"

class LeaderboardButton : public engine::Component {
  public:
    /// What a press does: the board of the controller made at start-up (logged when none).
    static void Press();

  protected:
    void Awake() override;
};
