// A slider: a value from 0 to 1 shown by a fill and a handle, set by pressing or dragging along
// the slider; every change raises onValueChanged with the new value.
#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class LayoutRect;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
  public:
    /// The fields scene files may set: "interactable", "value", "direction", "fillRect",
    /// "handleRect" (objects with layout rectangles).
    static void DescribeFields(ComponentFields<Slider>& fields);

    /// Raised with the new value on every change (not for changes without notification).
    Signal<float> onValueChanged;

    /// 0..1 (default 0).
    [[nodiscard]] float Value() const { return _value; }
    /// Clamped to 0..1; NaN is refused (logged). Raises onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    [[nodiscard]] SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction);
    /// The rectangle stretched from the start to the value (anchors set by the slider).
    [[nodiscard]] LayoutRect* FillRect() const { return _fillRect; }
    void SetFillRect(LayoutRect* rect);
    /// The rectangle anchored at the value.
    [[nodiscard]] LayoutRect* HandleRect() const { return _handleRect; }
    void SetHandleRect(LayoutRect* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

  protected:
    void Awake() override;

  private:
    void Set(float value, bool sendCallback);
    void UpdateVisuals();
    /// Sets the value from the pointer's place along the slider's track.
    void FollowPointer(const PointerEventData& data);
    [[nodiscard]] bool Reversed() const;
    [[nodiscard]] int Axis() const;

    float _value = 0;
    SliderDirection _direction = SliderDirection::LeftToRight;
    LayoutRect* _fillRect = nullptr;
    LayoutRect* _handleRect = nullptr;
};

}  // namespace engine
