// Test support for popups: a scene with a popup canvas (block layer included) and an interface
// canvas under it, popup templates from the fixtures before the game's own, a popup class that
// records what is done to it, and the whole-game fixture over those templates.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTest.h"
#include "game/ui/PopupBase.h"
#include "game/ui/PopupController.h"

namespace popup_test {

/// Registers TestPopup (PopupControllerTest.cpp); fixtures whose templates name it call it.
void RegisterTestPopupComponent();

/// The popup class of the fixture templates (kinds UserInfo, Post, FuelShop, CommonReward).
class TestPopup : public PopupBase {
  public:
    /// Where every instance writes "<kind>.open", "<kind>.close" and "<kind>.escape".
    static inline std::vector<std::string>* journal = nullptr;

    int initCalls = 0;  // InitUI calls
    int initWork = 0;   // times the one-time part of InitUI ran

    void InitUI() override {
        ++initCalls;
        if (_isInit) {
            return;
        }
        _isInit = true;
        ++initWork;
    }
    void OpenPopup() override {
        PopupBase::OpenPopup();
        Note("open");
    }
    void ClosePopup(bool bEscape) override {
        PopupBase::ClosePopup(bEscape);
        Note(bEscape ? "escape" : "close");
    }

  private:
    void Note(const char* what) {
        if (journal != nullptr) {
            journal->push_back(std::string(NameOf(GetPopupType())) + "." + what);
        }
    }

    bool _isInit = false;
};

/// The popup fixtures' folder of templates and scenes.
inline std::filesystem::path PopupFixtures() {
    return std::filesystem::path(MB_TEST_FIXTURES_DIR) / "game/ui/fixtures";
}

/// The scene "PopupScene" loaded into `engine`, its PopupController initialised as at start-up.
/// An engine that has no resources of its own yet is given the fixtures' before the game's.
class PopupScene {
  public:
    explicit PopupScene(engine::Engine& engine) {
        if (!engine.Services().Given<engine::Resources>()) {
            engine.Services().Give<engine::Resources>(
                std::make_unique<engine::Resources>(std::vector<std::filesystem::path>{
                    PopupFixtures(), MB_SOURCE_ASSETS_DIR, MB_BUILD_ASSETS_DIR}));
        }
        engine::UiSystem::Of(engine).SetSortingLayers({"BgCanvas", "TankCanvas", "DamageTextCanvas",
                                                       "UICanvas", "TankDragCanvas",
                                                       "PopupCanvas"});
        engine::SceneLoader::LoadNow("PopupScene");
        engine::SceneObject* canvas = engine::SceneObject::Find("PopupCanvas");
        controller = canvas != nullptr ? canvas->GetComponent<PopupController>() : nullptr;
        if (controller != nullptr) {
            controller->Init();
        }
    }
    PopupScene(const PopupScene&) = delete;
    PopupScene& operator=(const PopupScene&) = delete;

    [[nodiscard]] engine::SceneObject* Block() const { return controller->Block(); }
    [[nodiscard]] bool BlockActive() const { return Block()->ActiveSelf(); }

    PopupController* controller = nullptr;
};

/// The whole-game fixture over the popup fixtures' templates, not booted: the test's
/// PopupScene stands in for the game's scenes.
class PopupTest : public game_test::GameTest {
  protected:
    PopupTest() : game_test::GameTest({PopupFixtures()}) {}
};

}  // namespace popup_test
