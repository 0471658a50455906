// The world scene's start and end.
#include "game/app/WorldScene.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/app/SceneController.h"
#include "game/screens/WorldUIController.h"
#include "game/ui/PopupController.h"

// Starts the world scene with a timed frame task and hides its interface when the component is
// disabled. Awake starts Loading, which runs the loading panel, then switches on the map object
// and whatever WorldUI returns. The interface belongs to the popup controller and not to this
// scene, so WorldUI looks there first and makes one from the template only when none is found.
MB_REGISTER_COMPONENT(WorldScene, [](engine::ComponentFields<WorldScene>& f) {
    f.Add("worldMapController", &WorldScene::worldMapController)
        .Add("worldUITemplate", &WorldScene::worldUITemplate);
});

void WorldScene::Awake() {
    StartTask("Loading", Loading());
}

// The interface hangs under the popup controller's transform, so disabling this component would
// not hide it. Both the controller and its interface may be absent here.
void WorldScene::OnDisable() {
    if (PopupController::instance != nullptr) {
        if (WorldUIController* ui = PopupController::instance->worldUI.Get()) {
            ui->GetObject().SetActive(false);
        }
    }
}

// Returns nullptr without a popup controller, without a template or when instantiating fails;
// Loading then skips the interface.
engine::SceneObject* WorldScene::WorldUI() {
    PopupController* popups = PopupController::instance;
    if (popups == nullptr) {
        return nullptr;
    }
    if (WorldUIController* ui = popups->worldUI.Get()) {
        return &ui->GetObject();
    }
    if (worldUITemplate == nullptr) {
        return nullptr;
    }
    // Made inactive (the template's root is), so its creation work runs when it is switched on.
    engine::SceneObject* object = worldUITemplate->Instantiate(&popups->GetTransform());
    if (object == nullptr) {
        return nullptr;
    }
    object->SetActive(false);
    if (auto* ui = object->GetComponent<WorldUIController>()) {
        ui->Register();
    } else {
        // The object is still returned and Loading switches it on, but it was not registered.
        engine::Log::Error("WorldScene: the world interface template has no WorldUIController");
    }
    return object;
}

// The three waits add up to 1.5 s before the panel is told to close and the map comes on; the task
// itself ends 0.5 s later.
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
    if (engine::SceneObject* ui = WorldUI()) {
        ui->SetActive(true);
    }
    co_await engine::WaitSeconds(0.5f);
}
