// Scroll views: dragging, wheel, inertia, elastic and clamped limits, normalized positions.
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
namespace {

// An elastic return closer than this to its limit ends on the limit (canvas units).
constexpr float kSnapDistance = 0.01f;
// Speeds below this stop (canvas units per second).
constexpr float kRestSpeed = 1.0f;

// Lets the loops below treat x (axis 0) and y (axis 1) with the same code. This overload returns a
// reference, so writing to the result changes the vector itself.
float& Along(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float Along(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

/// How far content dragged `overStretching` past a limit follows: less the farther it goes.
float RubberDelta(float overStretching, float viewSize) {
    // The negated test also catches a NaN size; an empty view gets no stretch, and the division
    // below stays defined.
    if (!(viewSize > 0)) {
        return 0;
    }
    const float sign = overStretching < 0 ? -1.0f : 1.0f;
    // Grows with the overshoot but stays below viewSize. With a view of 100, an overshoot of 100
    // gives (1 - 1 / 1.55) * 100, about 35.5.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

/// A critically damped spring step towards `target` (as in common game maths libraries).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // An elasticity of 0 is allowed, so this floor keeps the division below finite.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or crossed the target, whichever side it came from. The spring
    // then stops there with no speed instead of swinging past.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

// A null transform means the content has no parent, so world space serves as its parent space.
Vec2 Local2(const Transform* t, Vec3 world) {
    return (t != nullptr ? t->InverseTransformPoint(world) : world).XY();
}

Vec3 World2(const Transform* t, Vec2 local) {
    return t != nullptr ? t->TransformPoint({local.x, local.y, 0}) : Vec3{local.x, local.y, 0};
}

}  // namespace

// Each name is bound to the member itself, not to its setter. The strings are what scene files
// use, so a member can be renamed freely but its string cannot.
void ScrollView::DescribeFields(ComponentFields<ScrollView>& fields) {
    fields.Add("content", &ScrollView::_content)
        .Add("viewport", &ScrollView::_viewport)
        .Add("horizontal", &ScrollView::_horizontal)
        .Add("vertical", &ScrollView::_vertical)
        .Add("movementType", &ScrollView::_movementType)
        .Add("elasticity", &ScrollView::_elasticity)
        .Add("inertia", &ScrollView::_inertia)
        .Add("decelerationRate", &ScrollView::_decelerationRate)
        .Add("scrollSensitivity", &ScrollView::_scrollSensitivity)
        .Add("inputEnabled", &ScrollView::_inputEnabled);
}

void ScrollView::SetContent(LayoutRect* content) {
    _content = content;
    // Makes the next Update only record its state. Otherwise the jump from the old content to the
    // new would count as movement, raise onValueChanged and, during a drag, feed the velocity.
    _hasPrevious = false;
}

void ScrollView::SetViewport(LayoutRect* viewport) {
    _viewport = viewport;
    _hasPrevious = false;
}

LayoutRect* ScrollView::ViewRect() const {
    return _viewport != nullptr ? _viewport : LayoutRect::Of(GetObject());
}

void ScrollView::SetElasticity(float seconds) {
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused
    // too; isfinite then rejects infinity.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::Warning("scroll view on '" + GetObject().Path() + "': elasticity " +
                     std::to_string(seconds) + " refused (must be >= 0)");
        return;
    }
    _elasticity = seconds;
}

void ScrollView::SetDecelerationRate(float rate) {
    if (!(rate >= 0 && rate <= 1)) {
        Log::Warning("scroll view on '" + GetObject().Path() + "': deceleration rate " +
                     std::to_string(rate) + " refused (must be within 0..1)");
        return;
    }
    _decelerationRate = rate;
}

void ScrollView::SetScrollSensitivity(float sensitivity) {
    if (!std::isfinite(sensitivity)) {
        Log::Warning("scroll view on '" + GetObject().Path() +
                     "': scroll sensitivity refused (not finite)");
        return;
    }
    _scrollSensitivity = sensitivity;
}

// Clearing _dragging here makes a later OnEndDrag return early, so no end event is raised. The
// velocity is dropped only when a drag was cut short; a fling already under way keeps its speed.
void ScrollView::SetInputEnabled(bool enabled) {
    _inputEnabled = enabled;
    if (!enabled && _dragging) {
        _dragging = false;
        StopMovement();  // the list stays where the finger left it
    }
}

ScrollView::Bounds ScrollView::ViewBounds() const {
    const LayoutRect* view = ViewRect();
    if (view == nullptr) {
        return {};
    }
    const Rect r = view->LocalRect();
    return {r.min, r.max};
}

// Measures the content in the view's local space, so the result compares directly with ViewBounds
// even when the two are scaled or rotated differently. It reads the live transforms, so it must be
// called again after the content moves.
ScrollView::Bounds ScrollView::ContentBounds() const {
    const LayoutRect* view = ViewRect();
    if (_content == nullptr || view == nullptr) {
        return {};
    }
    const Transform& viewTransform = view->GetTransform();
    // Starts inside out, so the first corner replaces both extremes.
    Vec2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vec3& corner : _content->WorldCorners()) {
        const Vec2 p = viewTransform.InverseTransformPoint(corner).XY();
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    const Bounds viewBounds = ViewBounds();
    Vec2 size = max - min;
    Vec2 centre = (min + max) * 0.5f;
    const Vec2 pivot = _content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Along(viewBounds.Size(), axis) - Along(size, axis);
        if (excess > 0) {
            // Grows the box about the pivot. For a view of 0..100 and content at 0..40 with pivot
            // 0, the excess is 60 and the centre goes from 20 to 50, giving 0..100: the pivot's
            // edge stays put.
            Along(centre, axis) -= excess * (Along(pivot, axis) - 0.5f);
            Along(size, axis) = Along(viewBounds.Size(), axis);
        }
    }
    return {centre - size * 0.5f, centre + size * 0.5f};
}

// Tests where the content would be after `delta` without moving it. The result is a correction to
// add: with a view of 0..100 and content landing on 20..220, offset.x is -20. An axis that is
// switched off gives 0.
Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (_movementType == ScrollMovement::Unrestricted || _content == nullptr) {
        return offset;
    }
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const Vec2 min = content.min + delta;
    const Vec2 max = content.max + delta;
    if (_horizontal) {
        if (min.x > view.min.x) {
            offset.x = view.min.x - min.x;
        } else if (max.x < view.max.x) {
            offset.x = view.max.x - max.x;
        }
    }
    if (_vertical) {
        // The top edge is tested first here, as the left edge is above, so it wins should both
        // edges fall inside the view.
        if (max.y < view.max.y) {
            offset.y = view.max.y - max.y;
        } else if (min.y > view.min.y) {
            offset.y = view.min.y - min.y;
        }
    }
    return offset;
}

Vec2 ScrollView::ViewToContentParent(Vec2 viewVector) const {
    const LayoutRect* view = ViewRect();
    if (view == nullptr || _content == nullptr || viewVector == Vec2{}) {
        return viewVector;
    }
    const Transform* parent = _content->GetTransform().Parent();
    const Transform& v = view->GetTransform();
    // Converts the vector as the difference of two points, which cancels translation and keeps
    // rotation and scale. If the view has scale 2 relative to the parent, (10, 0) becomes (20, 0).
    return Local2(parent, v.TransformPoint({viewVector.x, viewVector.y, 0})) -
           Local2(parent, v.TransformPoint({0, 0, 0}));
}

Vec2 ScrollView::ContentParentToView(Vec2 parentVector) const {
    const LayoutRect* view = ViewRect();
    if (view == nullptr || _content == nullptr || parentVector == Vec2{}) {
        return parentVector;
    }
    const Transform* parent = _content->GetTransform().Parent();
    const Transform& v = view->GetTransform();
    return v.InverseTransformPoint(World2(parent, parentVector)).XY() -
           v.InverseTransformPoint(World2(parent, {0, 0})).XY();
}

// Uses the parent's space because it does not move with the content; measured in the content's own
// space, each drag step would shift the frame it is measured in.
bool ScrollView::PointerInContentParent(Vec2 screen, Vec2& out) const {
    const Canvas* canvas = Canvas::Of(GetObject());
    if (canvas == nullptr || _content == nullptr) {
        return false;
    }
    const UiRay ray = canvas->ScreenRay(screen);
    if (const Transform* parent = _content->GetTransform().Parent()) {
        return RayToLocal(*parent, ray, out);
    }
    // A ray parallel to the plane z = 0 has no single meeting point, and the division below would
    // fail.
    if (ray.direction.z == 0) {
        return false;
    }
    const float t = -ray.origin.z / ray.direction.z;
    out = (ray.origin + ray.direction * t).XY();
    return true;
}

// Needs a content; the callers check Ready() first. An axis that is switched off keeps its present
// coordinate, so dragging, wheel and inertia cannot move it.
void ScrollView::SetContentPosition(Vec2 position) {
    const Vec2 current = _content->AnchoredPosition();
    if (!_horizontal) {
        position.x = current.x;
    }
    if (!_vertical) {
        position.y = current.y;
    }
    if (position != current) {
        _content->SetAnchoredPosition(position);
    }
}

Vec2 ScrollView::NormalizedPosition() const {
    if (_content == nullptr) {
        return {};
    }
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    Vec2 result;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Along(content.Size(), axis) - Along(view.Size(), axis);
        const float viewMin = Along(view.min, axis);
        const float contentMin = Along(content.min, axis);
        // Nothing is hidden on this axis, so there is no range to divide by; the answer is 1 only
        // if the content starts before the view's lower edge.
        if (hidden <= 0.001f) {
            Along(result, axis) = viewMin > contentMin + 0.001f ? 1.0f : 0.0f;
        } else {
            // With a view of 0..100 and content at -50..250, 200 units are hidden and the result
            // is 50 / 200 = 0.25.
            Along(result, axis) = (viewMin - contentMin) / hidden;
        }
    }
    return result;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    if (_content == nullptr || !std::isfinite(position.x) || !std::isfinite(position.y)) {
        return;
    }
    for (int axis = 0; axis < 2; ++axis) {
        // Bounds are read again for each axis because the move made for x may have changed them.
        const Bounds view = ViewBounds();
        const Bounds content = ContentBounds();
        const float hidden = Along(content.Size(), axis) - Along(view.Size(), axis);
        const float wantedMin = Along(view.min, axis) - Along(position, axis) * hidden;
        Vec2 move;
        Along(move, axis) = wantedMin - Along(content.min, axis);
        if (std::abs(Along(move, axis)) > 0.001f) {
            const Vec2 before = _content->AnchoredPosition();
            // Writes the position directly, not through SetContentPosition, so code can place the
            // content on an axis that users cannot scroll.
            _content->SetAnchoredPosition(before + ViewToContentParent(move));
            Along(_velocity, axis) = 0;
        }
    }
}

void ScrollView::OnInitializePotentialDrag(PointerEventData&) {
    _velocity = {};  // a touch stops the list
}

// _pointerStart is filled by the last test of the condition. If any test fails, _dragging stays
// false and the OnDrag and OnEndDrag calls that follow do nothing.
void ScrollView::OnBeginDrag(PointerEventData& data) {
    // Measured from the press, so the content stays under the finger from the first pixel.
    if (!Ready() || !_inputEnabled || !PointerInContentParent(data.pressPosition, _pointerStart)) {
        return;
    }
    _contentStart = _content->AnchoredPosition();
    _dragging = true;
    onBeginDrag.Emit();
}

void ScrollView::OnDrag(PointerEventData& data) {
    Vec2 pointer;
    if (!_dragging || !Ready() || !PointerInContentParent(data.position, pointer)) {
        return;
    }
    // Computed from the start of the drag, not from the last position, so the rubber band's
    // shortening does not add up from event to event.
    Vec2 position = _contentStart + (pointer - _pointerStart);
    const Vec2 current = _content->AnchoredPosition();
    // The bounds belong to the content where it is now, so the proposed move is passed relative to
    // the current position.
    Vec2 offset = CalculateOffset(ContentParentToView(position - current));
    if (_movementType == ScrollMovement::Elastic) {
        const Bounds view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            if (Along(offset, axis) != 0) {
                // Takes back part of the correction. In a view of 100, dragging 100 too far gives
                // an offset of -100, which becomes about -64.5, so the content rests 35.5 past its
                // limit.
                Along(offset, axis) -= RubberDelta(Along(offset, axis), Along(view.Size(), axis));
            }
        }
    }
    position = position + ViewToContentParent(offset);
    SetContentPosition(position);
    onDrag.Emit();
}

// The velocity gathered by Update during the drag is left as it is; the next Update turns it into
// the fling.
void ScrollView::OnEndDrag(PointerEventData&) {
    if (!_dragging) {
        return;
    }
    _dragging = false;
    onEndDrag.Emit();
}

void ScrollView::OnScroll(PointerEventData& data) {
    if (!Ready() || !_inputEnabled) {
        return;
    }
    Vec2 delta = data.scrollDelta;
    delta.y = -delta.y;  // the wheel away from the user shows what lies above
    // A view with one axis takes the stronger wheel direction, so a sideways wheel also scrolls a
    // vertical list: (3, -1) becomes (0, 3).
    if (_vertical && !_horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0;
    }
    // Tells the next Update to use a softer spring; Update clears it at its end.
    _scrolling = true;
    const Vec2 current = _content->AnchoredPosition();
    Vec2 position = current + delta * _scrollSensitivity;
    // Only Clamped is corrected at once. An Elastic view may pass its limit here and is brought
    // back by Update.
    if (_movementType == ScrollMovement::Clamped) {
        position = position +
                   ViewToContentParent(CalculateOffset(ContentParentToView(position - current)));
    }
    SetContentPosition(position);
    onScroll.Emit();
}

void ScrollView::Start() {
    if (_content == nullptr) {
        Log::Warning("scroll view on '" + GetObject().Path() +
                     "' has no content; it does not scroll");
    }
}

// Order matters: the content moves first, then the drag velocity is sampled, then the change is
// reported and the state stored for the next frame. Several drag or wheel events between two
// updates therefore raise onValueChanged once.
void ScrollView::Update() {
    if (!Ready()) {
        return;
    }
    const float dt = Time::UnscaledDelta();
    const Vec2 start = _content->AnchoredPosition();
    const Vec2 offset = ViewToContentParent(CalculateOffset({}));
    if (!_dragging && dt > 0 && (offset != Vec2{} || _velocity != Vec2{})) {
        Vec2 position = start;
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = Along(_velocity, axis);
            float& at = Along(position, axis);
            // Decided per axis, so one axis can spring back while the other still glides.
            if (_movementType == ScrollMovement::Elastic && Along(offset, axis) != 0) {
                const float target = at + Along(offset, axis);
                at = SmoothDamp(at, target, speed, _elasticity * (_scrolling ? 3.0f : 1.0f), dt);
                if (std::abs(speed) < kRestSpeed) {
                    speed = 0;
                }
                if (std::abs(target - at) < kSnapDistance) {
                    at = target;  // end on the limit instead of creeping towards it
                    speed = 0;
                }
            } else if (_inertia) {
                // The power of dt makes the slowing independent of frame rate: at rate 0.135, a
                // speed of 1000 falls to about 367 after half a second, however many frames that
                // took.
                speed *= std::pow(_decelerationRate, dt);
                if (std::abs(speed) < kRestSpeed) {
                    speed = 0;
                }
                at += speed * dt;
            } else {
                speed = 0;
            }
        }
        if (_movementType == ScrollMovement::Clamped) {
            // The content has not moved yet, so its bounds still belong to `start`, and the
            // correction is measured from there.
            position = position +
                       ViewToContentParent(CalculateOffset(ContentParentToView(position - start)));
        }
        SetContentPosition(position);
    }
    if (_dragging && _inertia && dt > 0 && _hasPrevious) {
        const Vec2 frameVelocity = (_content->AnchoredPosition() - _previousPosition) / dt;
        // Smooths out uneven frames: at dt 0.02 the blend is 0.2, so from rest a frame speed of
        // 500 gives 100. From 0.1 seconds up, the frame's speed replaces the old one.
        const float blend = std::min(1.0f, dt * 10);
        _velocity = _velocity + (frameVelocity - _velocity) * blend;
    }
    const Vec2 now = _content->AnchoredPosition();
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    // The first update has nothing to compare with and only records. `now` was read before the
    // signal, so if a listener moves the content, the next update sees that as a new change.
    if (_hasPrevious &&
        (now != _previousPosition || !(view == _previousView) || !(content == _previousContent))) {
        onValueChanged.Emit(NormalizedPosition());
    }
    _hasPrevious = true;
    _previousPosition = now;
    _previousView = view;
    _previousContent = content;
    _scrolling = false;
}

MB_REGISTER_COMPONENT(ScrollView, &ScrollView::DescribeFields);

}  // namespace engine
