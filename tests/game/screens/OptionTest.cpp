// The options popup: game time stops while it is open, every widget changes its setting at once,
// the reset buttons, and what is stored when it closes.
#include <algorithm>
#include <string>
#include <vector>

#include "ScreensTest.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/app/SceneController.h"
#include "game/app/SoundController.h"
#include "game/player/PlayerPrefsData.h"
#include "game/screens/Popup_Option.h"
#include "game/ui/PopupController.h"

namespace screens_test {
namespace {

// The close button sits beside Rows under Panel, not in it, so its path is written out in full
// where it is tapped.
const std::string kRows = "PopupCanvas/Popup_Option/Panel/Rows/";

class OptionTest : public ScreensTest {
  protected:
    // A player who has seen the guide once: the world does not open it by itself.
    OptionTest() { prefs.SetInt("Tutorial", 1); }

    // Gives null when the popup cannot be had, so callers assert on the result before they use it.
    // One frame passes after opening, before a caller reads or presses a widget.
    Popup_Option* OpenOptions() {
        auto* popup = Open<Popup_Option>(E_POPUP::Option);
        if (popup != nullptr) {
            popup->OpenPopup();
            Frames(1);
        }
        return popup;
    }
    // Looked up anew on each call, so no camera pointer is held over a scene change. Null when
    // there is no such object or it has no Camera.
    static engine::Camera* WorldCamera() {
        engine::SceneObject* object = engine::SceneObject::Find("Main Camera");
        return object != nullptr ? object->GetComponent<engine::Camera>() : nullptr;
    }
    // The fallback of -1 is a value no test here expects, so a setting that was never stored
    // cannot pass for a saved one, not even for a saturation of 0.
    static float StoredFloat(ePlayerPrefsData key) {
        return PlayerPrefsData::GetFloatData(key, -1);
    }
    /// Presses the slider at `path` at `fraction` of its length and lets go.
    bool PressSliderAt(const std::string& path, float fraction) {
        auto* object = engine::InputDriver::FindByPath(path);
        const auto centre = engine::InputDriver::ScreenCentreOf(path);
        const auto end = engine::InputDriver::ScreenCentreOf(path + "/Handle");
        // False means that nothing was pressed, so callers assert on the result.
        if (object == nullptr || !centre || !end) {
            return false;
        }
        // The handle sits at the value, so centre and handle give the slider's scale on screen.
        auto* slider = object->GetComponent<engine::Slider>();
        const float value = slider->Value();
        if (value == 0.5f) {
            return false;  // the handle at the centre tells nothing about the length
        }
        // The quotient is the number of pixels for a whole step of the value from 0 to 1. With the
        // centre at x 500 and the handle at 450 for the value 0.25, it is -50 / -0.25 = 200; a
        // fraction of 1 then presses at 500 + 0.5 * 200 = 600.
        const float halfLength = (end->x - centre->x) / (value - 0.5f);
        driver.Press({centre->x + (fraction - 0.5f) * halfLength, centre->y});
        driver.Release();
        Play();
        return true;
    }
};

TEST_F(OptionTest, GameTimeStopsWhileOpenAndRunsAgainHoweverItCloses) {
    struct Case {
        const char* how;
        bool backKey;
    };
    for (const Case& c : {Case{"the close button", false}, Case{"the back key", true}}) {
        SCOPED_TRACE(c.how);
        // The world is entered only when it is not open, so the back key round can go on in the
        // scene the first round left.
        if (!SceneOpen("WorldScene")) {
            EnterWorld();
        }
        Popup_Option* options = OpenOptions();
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(engine::Time::Scale(), 0.0f);
        if (c.backKey) {
            driver.Back();
            Play();
        } else {
            ASSERT_TRUE(Tap("PopupCanvas/Popup_Option/Panel/close"));
        }
        // A frame passes after either way of closing before time and the popup are looked at.
        Frames(1);
        EXPECT_EQ(engine::Time::Scale(), 1.0f);
        EXPECT_FALSE(ActiveAt("PopupCanvas/Popup_Option"));
        // The world may have offered the day's gift on arrival; only the options have gone.
        const std::vector<PopupBase*>& open = PopupController::instance->GetOpenPopupList();
        EXPECT_EQ(std::find(open.begin(), open.end(), options), open.end());
    }
}

TEST_F(OptionTest, TheWidgetsShowTheSettingsWhenOpened) {
    // The picture settings come in through the stored prefs, written before the world is entered;
    // the sound settings go through SoundController in the callback.
    prefs.SetFloat("Contrast", 1.5f);
    prefs.SetFloat("Saturation", 0.2f);
    prefs.SetInt("GraphicMode", 1);
    EnterWorld([] {
        // The first argument picks the channel: true is the music, false the effects. The music
        // alone is muted below, so one On/Off pair must show Off while the other still shows On.
        SoundController::Instance()->VolumeChange(true, 0.3f);
        SoundController::Instance()->VolumeChange(false, 0.6f);
        SoundController::Instance()->MuteChange(true, true);
    });
    Popup_Option* popup = OpenOptions();
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->sliderBGM->Value(), 0.3f);
    EXPECT_FLOAT_EQ(popup->sliderEffect->Value(), 0.6f);
    EXPECT_FLOAT_EQ(popup->sliderContrast->Value(), 0.75f) << "contrast 1.5 of 2";
    EXPECT_FLOAT_EQ(popup->sliderSaturation->Value(), 0.2f);
    // A stored GraphicMode of 1 belongs to the second toggle, and the first must be off at the
    // same time.
    EXPECT_FALSE(popup->toggleMode1->IsOn());
    EXPECT_TRUE(popup->toggleMode2->IsOn());
    EXPECT_FALSE(ActiveAt(kRows + "BGM_On"));
    EXPECT_TRUE(ActiveAt(kRows + "BGM_Off"));
    EXPECT_TRUE(ActiveAt(kRows + "effect_On"));
    EXPECT_FALSE(ActiveAt(kRows + "effect_Off"));
}

TEST_F(OptionTest, PictureSlidersGradeTheCameraAtOnceAndAreStoredOnClose) {
    EnterWorld();
    Popup_Option* popup = OpenOptions();
    ASSERT_NE(popup, nullptr);
    engine::Camera* camera = WorldCamera();
    ASSERT_NE(camera, nullptr);

    // The usual contrast of 1 puts the handle at 0.5, where PressSliderAt gives up.
    popup->sliderContrast->SetValue(0.25f);  // give the handle a place off the centre
    Frames(1);
    ASSERT_TRUE(PressSliderAt(kRows + "sliderContrast", 1.0f));
    // The slider runs from 0 to 1 and the contrast is twice its value. The press lands on screen
    // pixels, hence the tolerance.
    EXPECT_NEAR(SceneController::Instance()->contrast, 2.0f, 0.02f) << "pressed at the end";
    // A contrast of 1 is 0 on the camera and 2 is 40. On a straight line between them the 0.02
    // allowed above is worth 0.8 here, which the tolerance of 1 covers.
    EXPECT_NEAR(camera->Contrast(), 40.0f, 1.0f);
    popup->sliderSaturation->SetValue(0.0f);
    EXPECT_FLOAT_EQ(camera->Saturation(), -100.0f);
    // The scene and the camera have changed by now, but the stored value must wait for the close
    // below.
    EXPECT_EQ(StoredFloat(ePlayerPrefsData::Contrast), 1.0f) << "the old value while open";

    ASSERT_TRUE(Tap("PopupCanvas/Popup_Option/Panel/close"));
    EXPECT_NEAR(StoredFloat(ePlayerPrefsData::Contrast), 2.0f, 0.02f);
    EXPECT_FLOAT_EQ(StoredFloat(ePlayerPrefsData::Saturation), 0.0f);
}

TEST_F(OptionTest, TheScreenBehindIsDimmedLightlyWhileThePictureIsAdjusted) {
    EnterWorld();
    auto* dim = PopupController::instance->Block()->GetComponent<engine::Image>();
    ASSERT_NE(dim, nullptr);
    // Read before the options open, because the popups share this block layer and the options
    // change its alpha.
    const float usual = dim->GetColor().a;
    ASSERT_GT(usual, 0.5f);
    ASSERT_NE(OpenOptions(), nullptr);
    // Strong contrast pushes a dark dim to black; a light one keeps the picture to judge.
    EXPECT_FLOAT_EQ(dim->GetColor().a, Popup_Option::kPictureDim);
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Option/Panel/close"));
    EXPECT_FLOAT_EQ(dim->GetColor().a, usual) << "other popups dim as before";
}

TEST_F(OptionTest, TheBaseButtonsPutThePictureBack) {
    EnterWorld();
    Popup_Option* popup = OpenOptions();
    ASSERT_NE(popup, nullptr);
    // Both sliders leave the middle first, so that the values checked at the end come from the
    // base buttons and not from the start state.
    popup->sliderContrast->SetValue(0.9f);
    popup->sliderSaturation->SetValue(0.9f);
    ASSERT_NE(WorldCamera()->Contrast(), 0.0f);
    ASSERT_TRUE(Tap(kRows + "contrastBase"));
    ASSERT_TRUE(Tap(kRows + "saturationBase"));
    // Both sliders go back to 0.5, but that means a contrast of 1 and a saturation of 0.5, since
    // only the contrast is doubled. The camera gets 0 for both.
    EXPECT_FLOAT_EQ(SceneController::Instance()->contrast, 1.0f);
    EXPECT_FLOAT_EQ(SceneController::Instance()->saturation, 0.5f);
    EXPECT_FLOAT_EQ(popup->sliderContrast->Value(), 0.5f);
    EXPECT_FLOAT_EQ(popup->sliderSaturation->Value(), 0.5f);
    EXPECT_FLOAT_EQ(WorldCamera()->Contrast(), 0.0f);
    EXPECT_FLOAT_EQ(WorldCamera()->Saturation(), 0.0f);
}

TEST_F(OptionTest, VolumesFollowTheSlidersAndAreStoredOnClose) {
    EnterWorld();
    Popup_Option* popup = OpenOptions();
    ASSERT_NE(popup, nullptr);
    popup->sliderBGM->SetValue(0.25f);
    popup->sliderEffect->SetValue(0.75f);
    EXPECT_FLOAT_EQ(SoundController::Instance()->bgmVolume, 0.25f);
    EXPECT_FLOAT_EQ(SoundController::Instance()->effectVolume, 0.75f);
    EXPECT_EQ(StoredFloat(ePlayerPrefsData::BMG_Volume), 1.0f) << "the old value while open";
    // Closed with the back key here and with the close button in the picture test, so storing is
    // checked for both ways out.
    driver.Back();
    Play();
    EXPECT_FLOAT_EQ(StoredFloat(ePlayerPrefsData::BMG_Volume), 0.25f);
    EXPECT_FLOAT_EQ(StoredFloat(ePlayerPrefsData::Effect_Volume), 0.75f);
}

TEST_F(OptionTest, TheMuteButtonsSwitchTheirLookAndAreStoredAtOnce) {
    EnterWorld();
    ASSERT_NE(OpenOptions(), nullptr);
    struct Case {
        const char* on;
        const char* off;
        ePlayerPrefsData key;
        // A pointer to member lets one loop read the mute flag of either channel.
        bool SoundController::*mute;
    };
    const Case cases[] = {
        {"BGM_On", "BGM_Off", ePlayerPrefsData::BGM_Mute, &SoundController::bgmMute},
        {"effect_On", "effect_Off", ePlayerPrefsData::Effect_Mute, &SoundController::effectMute}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        // The On button shows while the channel sounds, so tapping it mutes: the flag is set, 1 is
        // stored and the Off button takes its place.
        ASSERT_TRUE(Tap(kRows + c.on));
        EXPECT_TRUE(SoundController::Instance()->*c.mute);
        // With -1 as the fallback, a key that was never written fails the check for 1 and the one
        // for 0 below.
        EXPECT_EQ(PlayerPrefsData::GetIntData(c.key, -1), 1);
        EXPECT_FALSE(ActiveAt(kRows + c.on));
        EXPECT_TRUE(ActiveAt(kRows + c.off));
        // Only works if the first tap has brought the Off button up. It also leaves the channel
        // sounding again.
        ASSERT_TRUE(Tap(kRows + c.off));
        EXPECT_FALSE(SoundController::Instance()->*c.mute);
        EXPECT_EQ(PlayerPrefsData::GetIntData(c.key, -1), 0);
        EXPECT_TRUE(ActiveAt(kRows + c.on));
    }
}

TEST_F(OptionTest, TheGraphicModeTogglesDimThePictureAndBack) {
    EnterWorld();
    ASSERT_NE(OpenOptions(), nullptr);
    ASSERT_TRUE(Tap(kRows + "Mode/toggleMode2"));
    EXPECT_FALSE(SceneController::Instance()->graphicBaseMode);
    // The second mode takes a tenth off red, green and blue and leaves alpha alone; the first mode
    // goes back to plain white, which changes nothing.
    EXPECT_EQ(WorldCamera()->ColorFilter(), (engine::Color{0.9f, 0.9f, 0.9f, 1}));
    // Read while the popup is still open: the mode is stored at the tap, unlike the sliders, which
    // are stored on close.
    EXPECT_EQ(prefs.GetInt("GraphicMode"), 1);
    ASSERT_TRUE(Tap(kRows + "Mode/toggleMode1"));
    EXPECT_TRUE(SceneController::Instance()->graphicBaseMode);
    EXPECT_EQ(WorldCamera()->ColorFilter(), (engine::Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace screens_test
