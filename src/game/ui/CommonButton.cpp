// Clicks, the click sound and the on/off look of the game's buttons.
#include "game/ui/CommonButton.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxArea.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "game/app/SoundController.h"
#include "game/ui/Utils.h"

// Turns clicks on the scene object's button into a sound, then actions, then frame tasks, and
// switches the image between two sprites. Awake finds or adds the image and the button, but the
// button's own click event reaches OnClick only after InitButton has connected it. SetOnOff stores
// two flags that act apart: the click flag gates OnClick, the on flag picks the sprite.
void CommonButton::Awake() {
    EnsureParts();
}

void CommonButton::EnsureParts() {
    engine::SceneObject& object = GetObject();
    _buttonImage = object.GetComponent<engine::Image>();
    if (_buttonImage == nullptr) {
        _buttonImage = object.AddComponent<engine::Image>();
    }
    _myButton = object.GetComponent<engine::Button>();
    if (_myButton == nullptr) {
        _myButton = object.AddComponent<engine::Button>();
    }
}

void CommonButton::InitButton(engine::Action<> attachAction, CoAction attachCoAction) {
    EnsureParts();
    // Whatever sprite the image shows now becomes the on look, so call this while it still has its
    // normal one.
    _spriteOn = _buttonImage->GetSprite();
    _myButton->onClick.Connect(*this, [this] { OnClick(); });
    if (attachAction.IsBound()) {
        onPress.push_back(std::move(attachAction));
    }
    if (attachCoAction) {
        coOnPress.push_back(std::move(attachCoAction));
    }
}

void CommonButton::OnClick() {
    if (!_isClick) {
        return;
    }
    SoundController::Instance()->PlayEffectSound(clickSound, 0);
    // By index: an action may set the button up again, which appends to the lists.
    for (std::size_t i = 0; i < onPress.size(); ++i) {
        // A copy, because an action that appends to onPress can make the vector reallocate, which
        // would leave a reference dangling in the middle of the call.
        const engine::Action<> action = onPress[i];
        action();
    }
    for (std::size_t i = 0; i < coOnPress.size(); ++i) {
        // An empty std::function would throw when called, and the public list may hold one.
        if (coOnPress[i]) {
            StartTask("OnPress", coOnPress[i]());
        }
    }
}

void CommonButton::SetOnOff(bool isOn, bool isClick) {
    _isOn = isOn;
    _isClick = isClick;
    // Both flags are already stored, so clicks are gated even when there is no image to change.
    if (_buttonImage == nullptr) {
        return;
    }
    _buttonImage->SetSprite(isOn ? _spriteOn
                                 : CustomUtils::Utils::GetImageInAtlas(
                                       "CommonUIAtlas", "common_button_darkgray_square"));
}

void CommonButton::SetButtonSize(engine::Vec2 newSize, bool bSetImageSize) {
    if (_buttonImage == nullptr) {
        return;
    }
    if (bSetImageSize) {
        _buttonImage->SetNativeSize();
        return;
    }
    if (engine::LayoutRect* rect = engine::LayoutRect::Of(GetObject())) {
        rect->SetSize(newSize);
    }
}

void CommonButton::SetButtonColliderSize(engine::Vec2 newSize) {
    auto* area = GetObject().GetComponent<engine::BoxArea>();
    if (area == nullptr) {
        engine::Log::Warning("CommonButton '" + GetObject().Path() + "': no box trigger area");
        return;
    }
    area->SetSize(newSize);
}

void CommonButton::DescribeFields(engine::ComponentFields<CommonButton>& fields) {
    fields.Add("clickSound", &CommonButton::clickSound);
}

MB_REGISTER_COMPONENT(CommonButton, &CommonButton::DescribeFields);
