// The world scene's start.
#include "game/app/WorldScene.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/app/SceneController.h"

MB_REGISTER_COMPONENT(WorldScene, [](engine::ComponentFields<WorldScene>& f) {
    f.Add("worldMapController", &WorldScene::worldMapController);
});

void WorldScene::Awake() {
    StartTask("Loading", Loading());
}

engine::FrameTask WorldScene::Loading() {
    SceneController* scenes = SceneController::Instance();
    scenes->Loading(true, 1.2f);
    scenes->LoadingTip("Loading.");
    co_await engine::WaitSeconds(0.5f);
    scenes->LoadingTip("Loading..");
    co_await engine::WaitSeconds(0.5f);
    scenes->LoadingTip("Loading...");
    co_await engine::WaitSeconds(0.5f);
    scenes->Loading(false, 1);
    if (worldMapController != nullptr) {
        worldMapController->SetActive(true);
    }
    co_await engine::WaitSeconds(0.5f);
}
