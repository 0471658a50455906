// The pointer's press, drag and release state and delivery to handler components.
#include "engine/ui/PointerDispatcher.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/InputEvent.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Turns raw pointer events into calls on handler components, found by walking up from the object
// under the pointer. A press picks a press target and a drag target; moves and the release then go
// to those targets, whatever lies under the pointer by then. The handlers share one _data record,
// which is updated before each delivery. Handlers are filtered when they are collected and checked
// again just before each call.
bool ShouldSend(const Component& component, const PointerHandler& handler) {
    return component.IsActiveAndEnabled() && !component.IsDestroyed() &&
           handler.AcceptsPointerEvents();
}

// Collects into a separate list, so handlers that add or remove components do not disturb the loop
// that calls them.
template <class H>
std::vector<std::pair<Component*, H*>> HandlersOf(const SceneObject& object) {
    std::vector<std::pair<Component*, H*>> found;
    for (const auto& component : object.Components()) {
        if (auto* handler = ComponentCast<H>(component.get());
            handler != nullptr && ShouldSend(*component, *handler)) {
            found.emplace_back(component.get(), handler);
        }
    }
    return found;
}

}  // namespace

// Stops at the nearest object, `start` included, with at least one willing handler; objects whose
// handlers are all disabled or declining are passed over. The target carries the alive token of
// the first handler found.
template <class H>
PointerDispatcher::Target PointerDispatcher::FindHandler(SceneObject* start) {
    for (Transform* t = start != nullptr ? &start->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        const auto handlers = HandlersOf<H>(t->GetObject());
        if (!handlers.empty()) {
            const PointerHandler& base = *handlers.front().second;
            return {&t->GetObject(), base.AliveToken()};
        }
    }
    return {};
}

template <class H, class Call>
bool PointerDispatcher::Execute(const Target& target, Call call) {
    SceneObject* object = target.Get();
    if (object == nullptr) {
        return false;
    }
    _data.pressObject = _press.Get();
    _data.dragObject = _drag.Get();
    const auto handlers = HandlersOf<H>(*object);
    for (const auto& [component, handler] : handlers) {
        // An earlier handler may have disabled this one; freeing waits for the frame's end.
        if (ShouldSend(*component, *handler)) {
            call(*handler);
        }
    }
    // Reports that handlers were found, even if each was skipped by the second check.
    return !handlers.empty();
}

template <class H, class Call>
PointerDispatcher::Target PointerDispatcher::ExecuteHierarchy(SceneObject* start, Call call) {
    Target target = FindHandler<H>(start);
    Execute<H>(target, call);
    return target;
}

void PointerDispatcher::SetDragThreshold(float pixels) {
    // Written as a negation so that NaN is refused too; isfinite catches infinity.
    if (!(pixels >= 0) || !std::isfinite(pixels)) {
        Log::Warning("drag threshold " + std::to_string(pixels) +
                     " refused (must be a finite number >= 0)");
        return;
    }
    _dragThreshold = pixels;
}

void PointerDispatcher::Handle(const InputEvent& event) {
    switch (event.kind) {
        case InputEventKind::PointerDown:
            Press(event.position);
            break;
        case InputEventKind::PointerMove:
            Move(event.position);
            break;
        case InputEventKind::PointerUp:
            Release(event.position);
            break;
        case InputEventKind::Scroll:
            Scroll(event.position, event.scrollDelta);
            break;
        case InputEventKind::BackKey:
            break;
    }
}

void PointerDispatcher::Press(Vec2 position) {
    if (_pressed) {
        // A lost release (the platform missed it): end the old press without a click.
        _data.eligibleForClick = false;
        Release(_data.position);
    }
    _pressed = true;
    // Clears what the last press left behind, so the positions and the click flag must be set
    // after it.
    _data = {};
    _data.position = position;
    _data.pressPosition = position;
    _data.eligibleForClick = true;
    SceneObject* over = _system.Raycast(position).object;
    _data.hitObject = over;
    if (over == nullptr) {
        return;
    }
    _press = ExecuteHierarchy<PointerDownHandler>(
        over, [this](PointerDownHandler& h) { h.OnPointerDown(_data); });
    // Without a press handler the click handler becomes the press target, as Release clicks only
    // on an object that matches _press.
    if (_press.Get() == nullptr) {
        _press = FindHandler<PointerClickHandler>(over);
    }
    _drag = FindHandler<DragHandler>(over);
    Execute<InitializePotentialDragHandler>(
        _drag, [this](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_data); });
}

void PointerDispatcher::Move(Vec2 position) {
    // Position and delta are kept up to date without a press too, so the next delta starts from
    // the right place.
    _data.delta = position - _data.position;
    _data.position = position;
    if (!_pressed || _drag.Get() == nullptr || _data.delta == Vec2{}) {
        return;
    }
    // Measures from the press position, not from the last move: with a threshold of 10, moves of 6
    // and 5 in one direction start a drag at 11. OnBeginDrag still sees dragging as false, and
    // OnDrag follows within the same move.
    if (!_data.dragging && (!_data.useDragThreshold ||
                            Vec2::Distance(position, _data.pressPosition) >= _dragThreshold)) {
        Execute<BeginDragHandler>(_drag, [this](BeginDragHandler& h) { h.OnBeginDrag(_data); });
        _data.dragging = true;
    }
    if (!_data.dragging) {
        return;
    }
    // If one object is both press and drag target, the press survives, and a click can still
    // follow the drag.
    if (_press.object != _drag.object) {
        // Another object drags: the press ends here and cannot become a click.
        Execute<PointerUpHandler>(_press, [this](PointerUpHandler& h) { h.OnPointerUp(_data); });
        _data.eligibleForClick = false;
        _press.Reset();
    }
    Execute<DragHandler>(_drag, [this](DragHandler& h) { h.OnDrag(_data); });
}

void PointerDispatcher::Release(Vec2 position) {
    // Delivers the last stretch of movement as a drag before the pointer-up.
    if (position != _data.position) {
        Move(position);
    }
    if (!_pressed) {
        return;
    }
    SceneObject* over = _system.Raycast(position).object;
    _data.hitObject = over;
    Execute<PointerUpHandler>(_press, [this](PointerUpHandler& h) { h.OnPointerUp(_data); });
    // Both ends resolve to the handling object, so pressing a button's label and releasing on its
    // bare area still clicks. If a child took the press with its own down handler and only the
    // parent handles clicks, the two differ and no click is sent.
    const Target clickHandler = FindHandler<PointerClickHandler>(over);
    if (_data.eligibleForClick && _press.Get() != nullptr && clickHandler.Get() == _press.Get()) {
        Execute<PointerClickHandler>(_press,
                                     [this](PointerClickHandler& h) { h.OnPointerClick(_data); });
    }
    // Sent after the pointer-up and the click, so those handlers still see dragging as true.
    if (_data.dragging) {
        Execute<EndDragHandler>(_drag, [this](EndDragHandler& h) { h.OnEndDrag(_data); });
    }
    Reset();
}

void PointerDispatcher::Scroll(Vec2 position, Vec2 delta) {
    _data.delta = position - _data.position;
    _data.position = position;
    _data.scrollDelta = delta;
    SceneObject* over = _system.Raycast(position).object;
    _data.hitObject = over;
    ExecuteHierarchy<ScrollHandler>(over, [this](ScrollHandler& h) { h.OnScroll(_data); });
    // Cleared so that later press and drag events do not carry an old scroll amount.
    _data.scrollDelta = {};
}

// Sends nothing to the targets, so Release delivers its events first. The last position stays for
// the next delta.
void PointerDispatcher::Reset() {
    _pressed = false;
    _press.Reset();
    _drag.Reset();
    _data.dragging = false;
    _data.eligibleForClick = false;
}

}  // namespace engine
