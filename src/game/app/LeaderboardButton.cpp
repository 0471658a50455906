// The leaderboard button's press.
#include "game/app/LeaderboardButton.h"

#include "engine/core/FindObjects.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/app/LeaderboardController.h"
#include "game/ui/CommonButton.h"

// Connects a button press to the leaderboard. Awake gives the CommonButton on the same object a
// callback, which looks the controller up afresh at each press.
MB_REGISTER_COMPONENT(LeaderboardButton);

void LeaderboardButton::Press() {
    LeaderboardController* controller = engine::FindObjectOfType<LeaderboardController>();
    if (controller == nullptr) {
        engine::Log::Error(
            "LeaderboardButton: no LeaderboardController runs; the board stays shut");
        return;
    }
    controller->OnBtnShowLeaderBoardClicked();
}

void LeaderboardButton::Awake() {
    auto* button = GetObject().GetComponent<CommonButton>();
    if (button == nullptr) {
        engine::Log::Error("LeaderboardButton: '" + GetObject().Path() + "' has no CommonButton");
        return;
    }
    // Press is static, so the callback captures nothing and holds no pointer to this component.
    button->InitButton([] { Press(); });
}
