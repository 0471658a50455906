// Filling and closing the local leaderboard's board.
#include "game/screens/LeaderboardBoard.h"

#include "engine/core/Transform.h"
#include "engine/platform/LeaderboardServiceLocal.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/app/MainController.h"
#include "game/app/ServiceScreens.h"
#include "game/player/UserInfo.h"
#include "game/ui/NullSafe.h"

// Mirrors the local leaderboard provider's open or closed state on screen. Update polls the
// provider each frame and acts only on a change, filling the rows once at opening. Close changes
// the provider alone, and the next Update then hides the board, so the button, the back key and
// the provider itself all take the same path.
MB_REGISTER_COMPONENT(LeaderboardBoard, [](engine::ComponentFields<LeaderboardBoard>& f) {
    f.Add("screen", &LeaderboardBoard::screen)
        .Add("close", &LeaderboardBoard::close)
        .Add("rows", &LeaderboardBoard::rows)
        .Add("empty", &LeaderboardBoard::empty)
        .Add("myBest", &LeaderboardBoard::myBest);
});

namespace {

engine::Text* RowText(engine::Transform& row, std::string_view name) {
    engine::Transform* child = row.Find(name);
    return child != nullptr ? child->GetObject().GetComponent<engine::Text>() : nullptr;
}

// The stars the player has won over every stage, and whether any stage is cleared.
struct PlayerResults {
    int stars = 0;
    int clearedStage = 0;
    // Kept apart from clearedStage, where 0 can mean either the first stage or no stage at all.
    bool anyCleared = false;
};

PlayerResults Results() {
    PlayerResults results;
    const UserInfo* user =
        MainController::instance != nullptr ? MainController::instance->userInfo() : nullptr;
    if (user == nullptr) {
        return results;
    }
    for (const auto& [stage, stars] : user->stageClearInfo()) {
        if (stars > 0) {
            results.stars += stars;
            results.anyCleared = true;
        }
    }
    results.clearedStage = user->clearedStage();
    return results;
}

}  // namespace

engine::LeaderboardServiceLocal* LeaderboardBoard::LocalProvider() {
    // The cast yields null when another leaderboard service is in use; Shown is then false and
    // Close does nothing.
    return dynamic_cast<engine::LeaderboardServiceLocal*>(&engine::LeaderboardService::Instance());
}

bool LeaderboardBoard::Shown() {
    const engine::LeaderboardServiceLocal* local = LocalProvider();
    return local != nullptr && local->BoardView().visible;
}

void LeaderboardBoard::Close() {
    if (engine::LeaderboardServiceLocal* local = LocalProvider()) {
        local->CloseBoard();
    }
}

std::string LeaderboardBoard::StageText(std::int64_t score, bool anyCleared) {
    // A score of 4 gives "Stage 5", and a score of 0 gives "Stage 1" only if something was
    // cleared.
    return anyCleared ? "Stage " + std::to_string(score + 1) : "-";
}

void LeaderboardBoard::Awake() {
    null_safe::Show(screen, false);
    if (close != nullptr) {
        close->InitButton([] { Close(); });
    }
    ServiceScreens::TakeBackKeyWhile(*this, &Shown, &Close);
}

void LeaderboardBoard::Update() {
    const bool shown = Shown();
    if (shown == _shown) {
        return;
    }
    _shown = shown;
    if (shown) {
        // Filling comes before showing, so the board does not appear with old rows.
        Fill();
    }
    null_safe::Show(screen, shown);
}

void LeaderboardBoard::Fill() {
    // The provider is used without a null check because Update calls Fill only after Shown has
    // found it. Entries that arrive while the board is open wait for the next opening.
    const auto& entries = LocalProvider()->BoardView().entries;
    const PlayerResults mine = Results();
    null_safe::Show(empty, entries.empty());
    null_safe::SetText(myBest, "Your best: " + StageText(mine.clearedStage, mine.anyCleared) +
                                   "   Stars: " + std::to_string(mine.stars));
    if (rows == nullptr) {
        return;
    }
    engine::Transform& list = rows->GetTransform();
    for (std::size_t i = 0; i < list.ChildCount(); ++i) {
        engine::Transform& row = *list.GetChild(i);
        // The template's rows set the limit: with 10 rows and 3 entries, rows 3 to 9 are hidden.
        const bool used = i < entries.size();
        row.GetObject().SetActive(used);
        if (!used) {
            continue;
        }
        const auto& entry = entries[i];
        const bool me = entry.player == engine::LeaderboardServiceLocal::kPlayerName;
        // The rank is just the place in the list, so the entries must already be in order.
        null_safe::SetText(RowText(row, "Rank"), std::to_string(i + 1));
        null_safe::SetText(RowText(row, "Name"), me ? "You" : entry.player);
        // Only the player's row can show "-" here, when no stage has been cleared. Star totals
        // come from this player's save, so other rows have none to show.
        null_safe::SetText(RowText(row, "Stage"), StageText(entry.score, !me || mine.anyCleared));
        null_safe::SetText(RowText(row, "Stars/Count"), me ? std::to_string(mine.stars) : "-");
    }
}
