// The options popup's bindings and what each widget changes.
#include "game/screens/Popup_Option.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/app/SceneController.h"
#include "game/app/SoundController.h"
#include "game/ui/CommonButton.h"
#include "game/ui/NullSafe.h"
#include "game/ui/PopupController.h"

namespace {

using null_safe::Show;

}  // namespace

// Wires each button, slider and toggle to its handler. The guard lets this happen once per object,
// so a repeated call does not connect the slider and toggle handlers a second time.
void Popup_Option::InitUI() {
    if (_isInit) {
        return;
    }
    _isInit = true;
    // A null object and an object without a CommonButton end in the same logged error, and the
    // remaining buttons are still bound.
    const auto bind = [this](engine::SceneObject* object, const char* name,
                             engine::Action<> action) {
        auto* button = object != nullptr ? object->GetComponent<CommonButton>() : nullptr;
        if (button == nullptr) {
            engine::Log::Error("Popup_Option '" + GetObject().Path() + "': " + name +
                               " has no CommonButton");
            return;
        }
        button->InitButton(std::move(action));
    };
    bind(close, "close", [this] { ClosePopup(false); });
    // The argument is the mute flag, not the sound state: BGM_On is the button visible while music
    // plays, so pressing it passes true and mutes. The effect pair works the same way.
    bind(BGM_On, "BGM_On", [this] { OnClickBgmMute(true); });
    bind(BGM_Off, "BGM_Off", [this] { OnClickBgmMute(false); });
    bind(effect_On, "effect_On", [this] { OnClickEffectMute(true); });
    bind(effect_Off, "effect_Off", [this] { OnClickEffectMute(false); });
    bind(contrastBase, "contrastBase", [this] { OnClickContrastBase(); });
    bind(saturationBase, "saturationBase", [this] { OnClickSaturationBase(); });

    // The value carried by the event is dropped and the handler reads the slider itself. That is
    // why the handlers take no argument and the two reset buttons can call them directly.
    const auto listen = [this](engine::Slider* slider, const char* name,
                               void (Popup_Option::*handler)()) {
        if (slider == nullptr) {
            engine::Log::Error("Popup_Option '" + GetObject().Path() + "': no " + name);
            return;
        }
        slider->onValueChanged.Connect(*this, [this, handler](float) { (this->*handler)(); });
    };
    listen(sliderBGM, "sliderBGM", &Popup_Option::OnChangeBgmVolume);
    listen(sliderEffect, "sliderEffect", &Popup_Option::OnChangeEffectVolume);
    listen(sliderContrast, "sliderContrast", &Popup_Option::OnChangeContrast);
    listen(sliderSaturation, "sliderSaturation", &Popup_Option::OnChangeSaturation);
    // Turning one mode on turns the other off: either change reads the first toggle.
    for (engine::Toggle* toggle : {toggleMode1, toggleMode2}) {
        if (toggle != nullptr) {
            toggle->onValueChanged.Connect(*this, [this](bool) { OnChangeGraphicMode(); });
        }
    }
}

// Gives null when the controller, its block object or the block's Image is absent; both callers
// test for that.
engine::Image* Popup_Option::BlockImage() {
    engine::SceneObject* block =
        PopupController::instance != nullptr ? PopupController::instance->Block() : nullptr;
    return block != nullptr ? block->GetComponent<engine::Image>() : nullptr;
}

void Popup_Option::OpenPopup() {
    // Scale 0 halts scaled game time while the options are open; ClosePopup sets it to 1.
    engine::Time::SetScale(0);
    PopupBase::OpenPopup();
    // The picture settings are judged on the screen behind: it is dimmed only lightly, so that
    // strong contrast does not turn it black.
    if (engine::Image* dim = BlockImage(); dim != nullptr && !_blockColour) {
        _blockColour = dim->GetColor();
        dim->SetColor({0, 0, 0, kPictureDim});
    }
    BgmButtonUpdate();
    const SoundController* sound = SoundController::Instance();
    const SceneController* scenes = SceneController::Instance();
    // The widgets are filled from the controllers' current values without notifying, so opening
    // the popup does not run the change handlers and send the same values back.
    if (sliderBGM != nullptr && sound != nullptr) {
        sliderBGM->SetValueWithoutNotify(sound->bgmVolume);
    }
    if (sliderEffect != nullptr && sound != nullptr) {
        sliderEffect->SetValueWithoutNotify(sound->effectVolume);
    }
    if (scenes == nullptr) {
        return;
    }
    if (sliderContrast != nullptr) {
        // The slider holds contrast as a fraction of kContrastMax: a contrast equal to
        // kContrastMax puts it at 1, half of that at 0.5. OnChangeContrast multiplies by the same
        // constant to get back.
        sliderContrast->SetValueWithoutNotify(scenes->contrast / kContrastMax);
    }
    if (sliderSaturation != nullptr) {
        sliderSaturation->SetValueWithoutNotify(scenes->saturation);
    }
    if (toggleMode1 != nullptr) {
        toggleMode1->SetIsOnWithoutNotify(scenes->graphicBaseMode);
    }
    // The second toggle is the inverse of the same flag, so exactly one of the two is on after
    // opening.
    if (toggleMode2 != nullptr) {
        toggleMode2->SetIsOnWithoutNotify(!scenes->graphicBaseMode);
    }
}

void Popup_Option::ClosePopup(bool bEscape) {
    engine::Time::SetScale(1);
    // Volume, contrast and saturation are saved here, once per closing; the slider handlers only
    // apply their changes.
    if (SoundController* sound = SoundController::Instance()) {
        sound->VolumeSave();
    }
    if (SceneController* scenes = SceneController::Instance()) {
        scenes->ContrastSave();
        scenes->SaturationSave();
    }
    if (engine::Image* dim = BlockImage(); dim != nullptr && _blockColour) {
        dim->SetColor(*_blockColour);
    }
    // Cleared even if the image could not be found, so the next opening saves the colour afresh.
    _blockColour.reset();
    if (PopupController::instance != nullptr) {
        PopupController::instance->BlockToFirst();
    }
    PopupBase::ClosePopup(bEscape);
}

// Shows one button of each pair according to the mute flags: with bgmMute false BGM_On is visible
// and BGM_Off hidden. Without a sound controller the buttons stay as they are.
void Popup_Option::BgmButtonUpdate() {
    const SoundController* sound = SoundController::Instance();
    if (sound == nullptr) {
        return;
    }
    Show(BGM_On, !sound->bgmMute);
    Show(BGM_Off, sound->bgmMute);
    Show(effect_On, !sound->effectMute);
    Show(effect_Off, sound->effectMute);
}

void Popup_Option::OnChangeBgmVolume() {
    if (SoundController* sound = SoundController::Instance(); sound != nullptr && sliderBGM) {
        // The first argument picks the channel, true for music and false for effects, here and in
        // MuteChange.
        sound->VolumeChange(true, sliderBGM->Value());
    }
}

void Popup_Option::OnChangeEffectVolume() {
    if (SoundController* sound = SoundController::Instance(); sound != nullptr && sliderEffect) {
        sound->VolumeChange(false, sliderEffect->Value());
    }
}

void Popup_Option::OnClickBgmMute(bool value) {
    SoundController* sound = SoundController::Instance();
    if (sound == nullptr) {
        return;
    }
    // The flag has to be set before BgmButtonUpdate, which reads it to choose the visible button.
    sound->bgmMute = value;
    BgmButtonUpdate();
    sound->MuteChange(true, value);
}

void Popup_Option::OnClickEffectMute(bool value) {
    SoundController* sound = SoundController::Instance();
    if (sound == nullptr) {
        return;
    }
    sound->effectMute = value;
    BgmButtonUpdate();
    sound->MuteChange(false, value);
}

void Popup_Option::OnChangeContrast() {
    if (SceneController* scenes = SceneController::Instance();
        scenes != nullptr && sliderContrast != nullptr) {
        scenes->ChangeContrast(sliderContrast->Value() * kContrastMax);
    }
}

void Popup_Option::OnClickContrastBase() {
    if (sliderContrast != nullptr) {
        // This slider position becomes contrast 1 once OnChangeContrast multiplies it by
        // kContrastMax. The slider is moved silently and the handler called explicitly, so the
        // value is applied exactly once, even when the slider already stood there.
        sliderContrast->SetValueWithoutNotify(1 / kContrastMax);
    }
    OnChangeContrast();
}

void Popup_Option::OnChangeSaturation() {
    if (SceneController* scenes = SceneController::Instance();
        scenes != nullptr && sliderSaturation != nullptr) {
        scenes->ChangeSaturation(sliderSaturation->Value());
    }
}

void Popup_Option::OnClickSaturationBase() {
    if (sliderSaturation != nullptr) {
        // Saturation is not scaled, so the constant is both slider position and saturation. As
        // with contrast, the silent move is followed by one explicit call.
        sliderSaturation->SetValueWithoutNotify(kSaturationBase);
    }
    OnChangeSaturation();
}

// Only toggleMode1 is read: on selects the base mode, off the other. A change of toggleMode2
// therefore counts only through the state toggleMode1 has at that moment.
void Popup_Option::OnChangeGraphicMode() {
    if (SceneController* scenes = SceneController::Instance();
        scenes != nullptr && toggleMode1 != nullptr) {
        scenes->ChangeGraphicMode(toggleMode1->IsOn());
    }
}

void Popup_Option::DescribeFields(engine::ComponentFields<Popup_Option>& fields) {
    DescribePopupFields(fields);
    // An unbound pointer is tolerated by the code above, but some controls depend on another:
    // without sliderContrast or sliderSaturation its reset button changes nothing, and without
    // toggleMode1 neither toggle changes the mode.
    fields.Add("close", &Popup_Option::close)
        .Add("BGM_On", &Popup_Option::BGM_On)
        .Add("BGM_Off", &Popup_Option::BGM_Off)
        .Add("sliderBGM", &Popup_Option::sliderBGM)
        .Add("effect_On", &Popup_Option::effect_On)
        .Add("effect_Off", &Popup_Option::effect_Off)
        .Add("sliderEffect", &Popup_Option::sliderEffect)
        .Add("sliderContrast", &Popup_Option::sliderContrast)
        .Add("sliderSaturation", &Popup_Option::sliderSaturation)
        .Add("toggleMode1", &Popup_Option::toggleMode1)
        .Add("toggleMode2", &Popup_Option::toggleMode2)
        .Add("contrastBase", &Popup_Option::contrastBase)
        .Add("saturationBase", &Popup_Option::saturationBase);
}

MB_REGISTER_COMPONENT(Popup_Option, &Popup_Option::DescribeFields);
