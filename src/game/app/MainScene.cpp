// The battle scene's start.
#include "game/app/MainScene.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/app/SceneController.h"

// Starts the battle scene: Awake runs Loading as a task, which activates gameController if one is
// set.
MB_REGISTER_COMPONENT(MainScene, [](engine::ComponentFields<MainScene>& f) {
    f.Add("gameController", &MainScene::gameController);
});

void MainScene::Awake() {
    StartTask("Loading", Loading());
}

engine::FrameTask MainScene::Loading() {
    SceneController* scenes = SceneController::Instance();
    scenes->Loading(true, 1);
    scenes->Loading(false, 1);
    if (gameController != nullptr) {
        gameController->SetActive(true);
    }
    // Nothing above waits; this statement is what makes the function a coroutine.
    co_return;
}
