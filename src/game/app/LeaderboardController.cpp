// Leaderboard sign-in and board over the platform's leaderboard service.
#include "game/app/LeaderboardController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Weak.h"
#include "engine/platform/LeaderboardService.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/app/LiveTarget.h"

// Opens the leaderboard once the player is signed in. A press goes through TryLogin, which reaches
// ShowLeaderBoard directly or from the sign-in callback.
MB_REGISTER_COMPONENT(LeaderboardController);

void LeaderboardController::Awake() {
    GetObject().KeepAcrossSceneChanges();
    engine::LeaderboardService& service = engine::LeaderboardService::Instance();
    service.Initialize(engine::LeaderboardConfig{});
    service.SetDebugLog(true);
    service.Activate();
}

void LeaderboardController::OnBtnShowLeaderBoardClicked() {
    TryLogin();
}

void LeaderboardController::TryLogin() {
    engine::LeaderboardService& service = engine::LeaderboardService::Instance();
    if (service.IsSignedIn()) {
        ShowLeaderBoard();
        return;
    }
    // The answer may come after this component is gone, so the callback holds a weak handle and
    // asks LiveTarget first. A failed sign-in opens nothing.
    service.SignIn([self = engine::MakeWeak(this)](bool success) {
        if (LeaderboardController* controller = LiveTarget(self);
            controller != nullptr && success) {
            controller->ShowLeaderBoard();
        }
    });
}

void LeaderboardController::ShowLeaderBoard() {
    engine::LeaderboardService& service = engine::LeaderboardService::Instance();
    const std::string board = engine::Settings::Instance().Get("leaderboard_id");
    // Calling an empty std::function throws, so an unbound score source is only logged; the board
    // is opened either way.
    if (clearedStage) {
        service.ReportScore(clearedStage(), board, {});
    } else {
        engine::Log::Warning(
            "LeaderboardController: no score reported: the cleared stage is not "
            "known yet");
    }
    service.ShowBoard(board);
}
