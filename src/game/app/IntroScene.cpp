// The app's start-up in the intro scene.
#include "game/app/IntroScene.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DisplayRequests.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiSystem.h"
#include "game/app/SceneController.h"
#include "game/data/ConstValue.h"

// Runs once when the intro scene wakes: display settings first, then the canvas draw order, then
// the Loading task, which binds the enter button and initialises the main controller. Both
// references come from the scene data, and a missing one is logged without stopping the rest.
MB_REGISTER_COMPONENT(IntroScene, [](engine::ComponentFields<IntroScene>& f) {
    f.Add("enterButton", &IntroScene::enterButton)
        .Add("mainController", &IntroScene::mainController);
});

namespace {

// The six canvas layers, drawn in the order of their values.
std::vector<std::string> SortingLayers() {
    std::vector<std::string> names;
    // Counts through the enum's values with both ends included, so the layers must stay
    // consecutive from BgCanvas to PopupCanvas.
    for (int layer = static_cast<int>(ConstValue::SORTLAYER_ORDER::BgCanvas);
         layer <= static_cast<int>(ConstValue::SORTLAYER_ORDER::PopupCanvas); ++layer) {
        names.emplace_back(ConstValue::NameOf(static_cast<ConstValue::SORTLAYER_ORDER>(layer)));
    }
    return names;
}

}  // namespace

void IntroScene::Awake() {
    engine::DisplayRequests::SetKeepAwake(true);
    engine::DisplayRequests::SetTargetFrameRate(60);
    // Without a running engine there is no UI to order, and start-up goes on.
    if (engine::UiSystem* ui = engine::UiSystem::Current()) {
        ui->SetSortingLayers(SortingLayers());
    }
    StartTask("Loading", Loading());
}

engine::FrameTask IntroScene::Loading() {
    if (enterButton != nullptr) {
        // The scene controller is looked up at the click, not while binding.
        enterButton->InitButton(
            [] { SceneController::Instance()->MoveScene(ConstValue::SCENENAME::WorldScene); });
    } else {
        engine::Log::Error("IntroScene: no enter button in '" + GetObject().Path() + "'");
    }
    if (mainController != nullptr) {
        mainController->Init();
    } else {
        engine::Log::Error("IntroScene: no main controller in '" + GetObject().Path() + "'");
    }
    // Nothing is awaited, but this statement is what makes the function a coroutine that yields a
    // FrameTask.
    co_return;
}
