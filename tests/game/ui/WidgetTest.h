// Test support for the common widgets: the UI test scene (main camera, canvases, input driver),
// a scratch asset root with a small "CommonUIAtlas" and a click sound, and a sound controller
// over the headless mixer.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/HeadlessMixer.h"
#include "engine/audio/WavFile.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PrefsStore.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TempAssetRoot.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/UiTestSupport.h"
#include "game/app/SoundController.h"

namespace widget_test {

class WidgetTest : public engine::test::UiTest {
  protected:
    WidgetTest() {
        // Two 4 x 4 sprites side by side: the blue button and the dark grey "off" look.
        _root.WritePng("Atlases/CommonUIAtlas.png", 8, 4, 4,
                       engine::testing::TempAssetRoot::Pattern(8, 4, 4));
        _root.Write("Atlases/CommonUIAtlas.json",
                    R"({"image": "CommonUIAtlas.png", "sprites": [
                        {"name": "common_button_blue_square2", "x": 0, "y": 0, "w": 4, "h": 4,
                         "pivotX": 0.5, "pivotY": 0.5},
                        {"name": "common_button_darkgray_square", "x": 4, "y": 0, "w": 4,
                         "h": 4, "pivotX": 0.5, "pivotY": 0.5}]})");
        _root.Write("Sound/Effect/UI/ButtonClick.wav", engine::test::MakeSilence(800, 800));
        StartSound();
    }
    ~WidgetTest() override {
        engine.reset();  // the game ends while its asset folder is still there
    }

    /// The sound controller as the intro scene lays it out, with the click as its only effect.
    void StartSound() {
        engine::SceneObject* holder = Make("SoundController", nullptr, false);
        auto* effect = Make("Effect", holder)->AddComponent<engine::AudioSource>();
        sound = holder->AddComponent<SoundController>();
        sound->bgm = Make("Bgm", holder)->AddComponent<engine::AudioSource>();
        sound->effect = effect;
        sound->tsTank = Make("TankSounds", holder);
        sound->SetEffectList({"Sound/Effect/UI/ButtonClick"});
        holder->SetActive(true);
    }
    /// Voices the mixer plays now (the click is the only sound these tests make).
    [[nodiscard]] std::size_t Voices() { return _mixer.VoiceCount(); }

    engine::PrefsStore& prefs = Give<engine::PrefsStore>();
    SoundController* sound = nullptr;

  private:
    engine::HeadlessMixer& _mixer = Give<engine::Mixer, engine::HeadlessMixer>();
    engine::testing::TempAssetRoot _root;

  protected:
    engine::Resources& resources = Give<engine::Resources>(
        std::vector<std::filesystem::path>{_root.Path(), MB_SOURCE_ASSETS_DIR});
};

}  // namespace widget_test
