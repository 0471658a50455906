// The options: music and effect volumes and mutes, the picture's contrast and saturation with
// their reset buttons, and the graphic mode. Game time stops while it is open.
#pragma once

#include <optional>

#include "engine/core/Math.h"

#include "game/ui/PopupBase.h"

namespace engine {
class Image;
class SceneObject;
class Slider;
class Toggle;
}  // namespace engine

class Popup_Option : public PopupBase {
  public:
    /// The contrast slider runs from 0 to this (1 leaves the picture as it is); the engine's
    /// sliders hold 0..1, so its value is the contrast over this.
    static constexpr float kContrastMax = 2;
    /// The opacity of the block layer's black while the options are open (lighter than for other
    /// popups: the picture settings are judged on the screen behind).
    static constexpr float kPictureDim = 0.3f;
    /// The saturation that leaves the picture as it is (the slider holds it as it is).
    static constexpr float kSaturationBase = 0.5f;

    // Set in the template, in this order.
    /// Carries the CommonButton that closes the popup.
    engine::SceneObject* close = nullptr;
    /// The music on/off looks; each carries a CommonButton: "on" mutes, "off" unmutes.
    engine::SceneObject* BGM_On = nullptr;
    engine::SceneObject* BGM_Off = nullptr;
    engine::Slider* sliderBGM = nullptr;
    engine::SceneObject* effect_On = nullptr;
    engine::SceneObject* effect_Off = nullptr;
    engine::Slider* sliderEffect = nullptr;
    engine::Slider* sliderContrast = nullptr;
    engine::Slider* sliderSaturation = nullptr;
    /// On: the base graphic mode; toggleMode2 on: the dimmed one (one group).
    engine::Toggle* toggleMode1 = nullptr;
    engine::Toggle* toggleMode2 = nullptr;
    /// The reset buttons of the contrast and the saturation (each carries a CommonButton).
    engine::SceneObject* contrastBase = nullptr;
    engine::SceneObject* saturationBase = nullptr;

    /// First call only: binds the close button, the mute buttons, the sliders, the reset
    /// buttons and the mode toggles.
    void InitUI() override;
    /// Stops game time, then shows the stored settings on the widgets.
    void OpenPopup() override;
    /// The close button and the back key alike: game time runs again, the volumes, contrast
    /// and saturation are stored, the block layer goes under the other popups.
    void ClosePopup(bool bEscape) override;

    /// Shows the on or off look of the music and of the effects.
    void BgmButtonUpdate();
    void OnChangeBgmVolume();
    void OnChangeEffectVolume();
    void OnClickBgmMute(bool value);
    void OnClickEffectMute(bool value);
    void OnChangeContrast();
    void OnClickContrastBase();
    void OnChangeSaturation();
    void OnClickSaturationBase();
    void OnChangeGraphicMode();

    static void DescribeFields(engine::ComponentFields<Popup_Option>& fields);

  private:
    /// The popup block layer's image, or nullptr.
    [[nodiscard]] static engine::Image* BlockImage();
    /// The block layer's own colour while the options lighten it.
    std::optional<engine::Color> _blockColour;

    bool _isInit = false;
};
