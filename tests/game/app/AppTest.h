// The whole-game fixture with music tracks written for the test and popup templates of the
// test's own popup class (for the back-key cases) searched before the game's assets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/InputDriver.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TempAssetRoot.h"
#include "game/GameTest.h"
#include "game/app/SceneController.h"
#include "game/app/SoundController.h"
#include "game/ui/PopupBase.h"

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

/// The sound folder the app fixture writes its music tracks into, made before the fixture's
/// engine so that its resources can search it first.
class TestSounds {
  protected:
    engine::testing::TempAssetRoot sounds;
};

class AppTest : protected TestSounds, public game_test::GameTest {
  protected:
    static constexpr const char* kTracks[] = {"Intro", "World", "Phase1", "Phase2", "Phase3"};

    AppTest()
        : game_test::GameTest(
              {sounds.Path(), std::filesystem::path(MB_TEST_FIXTURES_DIR) / "game/app/fixtures"}) {
        for (const char* track : kTracks) {
            sounds.Write(std::string("Sound/Bgm/") + track + ".wav",
                         engine::test::MakeSilence(800, 800 * 4));
        }
        sounds.Write("Sound/Effect/UI/ButtonClick.wav", engine::test::MakeSilence(800, 800));
        RegisterShellTestPopupComponent();
        ShellTestPopup::journal = &journal;
    }
    ~AppTest() override {
        engine.reset();  // the popups go while the journal is still theirs to write
        ShellTestPopup::journal = nullptr;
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
        sounds.Write(relative, bytes);
        resources.ClearCache();
    }
    [[nodiscard]] SoundController::Clip Track(const char* name) {
        return resources.LoadAudioClip(std::string("Sound/Bgm/") + name);
    }
};

}  // namespace app_test
