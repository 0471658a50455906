// A fixture that boots the game's intro scene headless, as the program does: an empty data
// folder, an in-memory preferences store, the headless mixer, music tracks written for the test,
// the game's assets, and popup templates of the test's own popup class for the back-key cases.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/InputDriver.h"
#include "engine/audio/ScopedMixer.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/ScopedPrefs.h"
#include "engine/platform/TempFolder.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TempAssetRoot.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneLoader.h"
#include "game/app/SceneController.h"
#include "game/app/SoundController.h"
#include "game/ui/PopupBase.h"
#include "support/EngineTest.h"

namespace app_test {

/// The popup class of the fixture templates "Popups/Popup_{Inven,Shop,Option,Quit}"; it writes
/// "<kind>.open", "<kind>.close" and "<kind>.escape" into `journal`.
/// Registers the test popup class (AppTest.cpp); the fixture calls it.
void RegisterShellTestPopupComponent();

class ShellTestPopup : public PopupBase {
  public:
    static inline std::vector<std::string>* journal = nullptr;

    void InitUI() override {}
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
};

class AppTest : public engine::test::EngineTest {
  protected:
    static constexpr const char* kTracks[] = {"Intro", "World", "Phase1", "Phase2", "Phase3"};

    AppTest() {
        EXPECT_TRUE(engine::DataFolder::Use(folder.Path()));
        for (const char* track : kTracks) {
            _sounds.Write(std::string("Sound/Bgm/") + track + ".wav",
                          engine::test::MakeSilence(800, 800 * 4));
        }
        _sounds.Write("Sound/Effect/UI/ButtonClick.wav", engine::test::MakeSilence(800, 800));
        engine::Resources::SetInstance(&resources);
        engine::ObjectTemplate::ClearCache();
        RegisterShellTestPopupComponent();
        ShellTestPopup::journal = &journal;
    }
    ~AppTest() override {
        engine.reset();  // players stop their voices while this mixer is still installed
        ShellTestPopup::journal = nullptr;
        engine::ObjectTemplate::ClearCache();
        engine::Resources::SetInstance(nullptr);
    }

    /// Loads the intro scene: the start-up runs as it does in the program.
    void Boot() { ASSERT_NE(engine::SceneLoader::LoadNow("IntroScene"), nullptr); }
    /// Runs frames until `done` holds; the frames run, or -1 after `limit` frames.
    int RunUntil(const std::function<bool()>& done, int limit = 600) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) {
                return frame;
            }
            Frames(1);
        }
        return done() ? limit : -1;
    }
    [[nodiscard]] bool SceneOpen(const std::string& name) const {
        return engine->ActiveScene().Name() == name;
    }
    /// Taps the enter button and runs until the world scene has opened.
    void Enter() {
        ASSERT_TRUE(driver.TapOn("UICanvas/EnterButton"));
        ASSERT_GE(RunUntil([this] { return SceneOpen("WorldScene"); }), 0);
    }
    [[nodiscard]] static SceneController& Scenes() { return *SceneController::Instance(); }
    [[nodiscard]] static SoundController& Sound() { return *SoundController::Instance(); }
    /// Puts a resource in front of the game's own (`relative` with its extension).
    void Override(const std::string& relative, const std::string& bytes) {
        _sounds.Write(relative, bytes);
        resources.ClearCache();
    }
    [[nodiscard]] SoundController::Clip Track(const char* name) {
        return resources.LoadAudioClip(std::string("Sound/Bgm/") + name);
    }

    engine::testing::TempFolder folder;
    engine::ScopedPrefs prefs;
    engine::ScopedMixer mixer;

  private:
    engine::testing::TempAssetRoot _sounds;

  protected:
    engine::Resources resources{{_sounds.Path(),
                                 std::filesystem::path(MB_TEST_FIXTURES_DIR) / "game/app/fixtures",
                                 MB_SOURCE_ASSETS_DIR, MB_BUILD_ASSETS_DIR}};
    engine::InputDriver driver{*engine};
};

}  // namespace app_test
