// The pointer event interfaces a component implements to hear pointer events.
//
// An event goes to the nearest object, starting at the topmost object under the pointer and
// walking up through its ancestors, that has an enabled component implementing the event's
// interface; every such component of that object hears it, in component order. A component
// that implements several interfaces derives from each.
#pragma once

#include <memory>

#include "engine/ui/PointerEventData.h"

namespace engine {

/// The common base of the handler interfaces. It carries a token that expires with the
/// component, so the dispatcher never calls a handler that has been freed.
class PointerHandler {
  public:
    PointerHandler() : _alive(std::make_shared<char>(0)) {}
    virtual ~PointerHandler() = default;
    PointerHandler(const PointerHandler&) = delete;
    PointerHandler& operator=(const PointerHandler&) = delete;

    /// False makes the dispatcher pass this component over, as if it were disabled (a scroll
    /// view with its input off). Default true.
    [[nodiscard]] virtual bool AcceptsPointerEvents() const { return true; }
    /// Expires when this handler is freed.
    [[nodiscard]] std::weak_ptr<const void> AliveToken() const { return _alive; }

  private:
    std::shared_ptr<char> _alive;
};

class PointerDownHandler : public virtual PointerHandler {
  public:
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class PointerUpHandler : public virtual PointerHandler {
  public:
    /// The release of a press this object took (also when the pointer is elsewhere by then).
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class PointerClickHandler : public virtual PointerHandler {
  public:
    /// Press and release on the same object without a drag taken by another object.
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class InitializePotentialDragHandler : public virtual PointerHandler {
  public:
    /// A press that may become a drag of this object (before the drag threshold is passed).
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class BeginDragHandler : public virtual PointerHandler {
  public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class DragHandler : public virtual PointerHandler {
  public:
    /// Each pointer movement once the drag has begun.
    virtual void OnDrag(PointerEventData& data) = 0;
};

class EndDragHandler : public virtual PointerHandler {
  public:
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

class ScrollHandler : public virtual PointerHandler {
  public:
    virtual void OnScroll(PointerEventData& data) = 0;
};

}  // namespace engine
