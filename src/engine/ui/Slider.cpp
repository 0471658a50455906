// Sliders: value changes, fill and handle anchors, and following the pointer.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
namespace {

// Returns a reference, so one expression can both read and write the chosen component: axis 0 is
// x, anything else is y. It needs a named Vec2 to refer to, which is why FollowPointer copies the
// rectangle's corner and size into locals first.
float& Along(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

void Slider::DescribeFields(ComponentFields<Slider>& fields) {
    DescribeSelectableFields(fields);
    fields.Add("value", &Slider::_value)
        .Add("direction", &Slider::_direction)
        .Add("fillRect", &Slider::_fillRect)
        .Add("handleRect", &Slider::_handleRect);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool sendCallback) {
    // Tested before the clamp, because NaN compares false with both limits and would pass through
    // std::clamp unchanged.
    if (std::isnan(value)) {
        Log::Warning("slider on '" + GetObject().Path() + "': value refused (not a number)");
        return;
    }
    value = std::clamp(value, 0.0f, 1.0f);
    // Compared after clamping: at value 1, a request for 1.5 becomes 1 and ends here without an
    // event. This also ends the recursion when a listener sets the same value again.
    if (value == _value) {
        return;
    }
    // The value and the anchors are up to date before listeners run, so a listener that reads
    // Value() gets the new one.
    _value = value;
    UpdateVisuals();
    if (sendCallback) {
        onValueChanged.Emit(_value);
    }
}

void Slider::SetDirection(SliderDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(LayoutRect* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(LayoutRect* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

bool Slider::Reversed() const {
    return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
}

int Slider::Axis() const {
    return _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft
               ? 0
               : 1;
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    // The place on the axis measured from left or bottom. With a value of 0.25, LeftToRight gives
    // 0.25 and a fill from 0 to 0.25; RightToLeft gives 0.75 and a fill from 0.75 to 1. The other
    // axis keeps the full 0 to 1.
    const float at = Reversed() ? 1 - _value : _value;
    if (_fillRect != nullptr) {
        Vec2 min{0, 0};
        Vec2 max{1, 1};
        Along(min, axis) = Reversed() ? at : 0;
        Along(max, axis) = Reversed() ? 1 : at;
        _fillRect->SetAnchors(min, max);
    }
    if (_handleRect != nullptr) {
        Vec2 min{0, 0};
        Vec2 max{1, 1};
        // Both anchors get the same place on the slider's axis, so the handle moves with the value
        // without being stretched by it.
        Along(min, axis) = at;
        Along(max, axis) = at;
        _handleRect->SetAnchors(min, max);
    }
}

void Slider::FollowPointer(const PointerEventData& data) {
    // The track is the area the fill or the handle moves in, else the slider itself.
    const Transform* track = &GetTransform();
    if (_fillRect != nullptr && _fillRect->GetTransform().Parent() != nullptr) {
        track = _fillRect->GetTransform().Parent();
    } else if (_handleRect != nullptr && _handleRect->GetTransform().Parent() != nullptr) {
        track = _handleRect->GetTransform().Parent();
    }
    const LayoutRect* rect = LayoutRect::Of(track->GetObject());
    const Canvas* canvas = Canvas::Of(GetObject());
    Vec2 local;
    if (rect == nullptr || canvas == nullptr ||
        !RayToLocal(*track, canvas->ScreenRay(data.position), local)) {
        return;
    }
    const Rect r = rect->LocalRect();
    Vec2 min = r.min;
    Vec2 size = r.Size();
    const int axis = Axis();
    // Written as a negation so that a NaN size is turned away along with zero and negative ones;
    // the division below needs a positive length.
    if (!(Along(size, axis) > 0)) {
        return;
    }
    // On a track from -100 with length 200, a pointer at 50 gives 0.75, or 0.25 when reversed. A
    // pointer beyond the ends gives a number outside 0 to 1, which Set clamps.
    float t = (Along(local, axis) - Along(min, axis)) / Along(size, axis);
    if (Reversed()) {
        t = 1 - t;
    }
    SetValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) {
        FollowPointer(data);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
    // Asked on each drag event, so a slider that stops being interactable during a drag stops
    // following at once.
    if (IsInteractable()) {
        FollowPointer(data);
    }
}

void Slider::Awake() {
    // File values are not checked by the setter.
    _value = std::isnan(_value) ? 0.0f : std::clamp(_value, 0.0f, 1.0f);
    // Needed even when the value was already valid: loading writes the fields directly, so the
    // anchors have not been set from them yet. No event is raised here.
    UpdateVisuals();
}

MB_REGISTER_COMPONENT(Slider, &Slider::DescribeFields);

}  // namespace engine
