// Test support for popups: a scene with a popup canvas (block layer included) and an interface
// canvas under it, popup templates from the fixtures before the game's own, and a popup class
// that records what is done to it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiSystem.h"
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

/// The scene "PopupScene" loaded into `engine`, its PopupController initialised as at start-up.
class PopupScene {
  public:
    explicit PopupScene(engine::Engine& engine)
        : resources({std::filesystem::path(MB_TEST_FIXTURES_DIR) / "game/ui/fixtures",
                     MB_SOURCE_ASSETS_DIR, MB_BUILD_ASSETS_DIR}) {
        engine::Resources::SetInstance(&resources);
        engine::ObjectTemplate::ClearCache();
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
    ~PopupScene() {
        engine::ObjectTemplate::ClearCache();
        engine::Resources::SetInstance(nullptr);
    }
    PopupScene(const PopupScene&) = delete;
    PopupScene& operator=(const PopupScene&) = delete;

    [[nodiscard]] engine::SceneObject* Block() const { return controller->Block(); }
    [[nodiscard]] bool BlockActive() const { return Block()->ActiveSelf(); }

    engine::Resources resources;
    PopupController* controller = nullptr;
};

}  // namespace popup_test
