// The local leaderboard's board: the best stages reported to it (the player's own row also shows
// the stars won), drawn over the world screen when the leaderboard button opens it; the close
// button and the back key close it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ui/CommonButton.h"

namespace engine {
class LeaderboardServiceLocal;
}

class LeaderboardBoard : public engine::Component {
  public:
    /// Set in the template: the board (hidden while closed), its close button, the rows (each
    /// with the texts "Rank", "Name", "Stage" and "Stars/Count"; more entries than rows are not
    /// shown), the line shown when the board is empty, and the player's own summary.
    engine::SceneObject* screen = nullptr;
    CommonButton* close = nullptr;
    engine::SceneObject* rows = nullptr;
    engine::SceneObject* empty = nullptr;
    engine::Text* myBest = nullptr;

    /// The local provider when it is the leaderboard service in use, else nullptr.
    [[nodiscard]] static engine::LeaderboardServiceLocal* LocalProvider();
    /// True while the local provider shows its board.
    [[nodiscard]] static bool Shown();
    /// Closes the local provider's board.
    static void Close();

    /// "Stage N" for a reported best cleared stage (stage indexes count from 0), "-" when the
    /// player has cleared nothing yet.
    [[nodiscard]] static std::string StageText(std::int64_t score, bool anyCleared);

  protected:
    void Awake() override;
    /// Follows the provider: fills the rows when the board opens, hides it when it closes.
    void Update() override;

  private:
    void Fill();

    bool _shown = false;
};
