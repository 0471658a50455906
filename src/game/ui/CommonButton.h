// The behaviour behind almost every clickable control: a click sound, click actions and click
// frame tasks, and a greyed-out look that is independent of whether clicks are taken.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Math.h"
#include "game/app/E_EffectSoundList.h"

namespace engine {
class Button;
class Image;
class Sprite;
template <class T>
class ComponentFields;
}  // namespace engine

class CommonButton : public engine::Component {
  public:
    using CoAction = std::function<engine::FrameTask()>;

    /// The effect of a click (set in the template).
    E_EffectSoundList clickSound = E_EffectSoundList::ButtonClick;
    /// Run on each accepted click, in order.
    std::vector<engine::Action<>> onPress;
    /// Each makes a frame task started on each accepted click, in order, after every action.
    /// Give a function that returns a member or free coroutine (`[this] { return CoOpen(); }`):
    /// a coroutine lambda's own captures live in the function object, not in the task.
    std::vector<CoAction> coOnPress;

    /// Takes the object's image and button (adding them when missing), keeps the image's sprite
    /// as the "on" look, listens to the button's clicks and adds the given action and task
    /// maker. Every call listens once more, so a button set up twice runs its actions twice.
    void InitButton(engine::Action<> attachAction = {}, CoAction attachCoAction = {});
    /// A click: ignored while clicks are not taken; otherwise the click sound, every action,
    /// then every frame task (on this button's object).
    void OnClick();
    /// Stores both flags: the "on" sprite or the dark grey button sprite, and whether clicks
    /// are taken.
    void SetOnOff(bool isOn, bool isClick);
    /// With `bSetImageSize` the image takes its sprite's size, otherwise the object takes
    /// `newSize` (canvas units). Nothing without an image.
    void SetButtonSize(engine::Vec2 newSize, bool bSetImageSize);
    /// The size of the object's box trigger area, in local units (logged when it has none).
    void SetButtonColliderSize(engine::Vec2 newSize);

    [[nodiscard]] bool IsOn() const { return _isOn; }
    [[nodiscard]] bool IsClick() const { return _isClick; }
    [[nodiscard]] engine::Button* GetButton() const { return _myButton; }
    [[nodiscard]] engine::Image* GetImage() const { return _buttonImage; }

    static void DescribeFields(engine::ComponentFields<CommonButton>& fields);

  protected:
    void Awake() override;

  private:
    void EnsureParts();

    engine::Button* _myButton = nullptr;
    engine::Image* _buttonImage = nullptr;
    std::shared_ptr<const engine::Sprite> _spriteOn;
    bool _isOn = true;
    bool _isClick = true;
};
