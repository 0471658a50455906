// Turns raw pointer events into press, release, click, drag and scroll events on UI objects.
//
// Design. One pointer. A press raycasts for the topmost object that takes the pointer; the
// nearest object from there up that handles pointer down takes the press (without one, the
// nearest that handles clicks), and the nearest that handles drags becomes the drag target,
// which hears "initialize potential drag" at once. Moving past the drag threshold from the
// press point begins the drag; from then each move is a drag event, and when the drag target
// is another object than the press target, the press target hears its release at once and the
// press can no longer become a click. The release goes to the press target; a click follows
// when the release's own click handler is that same object and the press is still eligible;
// then the drag ends. A second press without a release first ends the old one (no click).
//
// Targets are held through the handler's alive token, so one freed between press and release
// (or a component disabled meanwhile) is simply not called.
#pragma once

#include <memory>

#include "engine/ui/PointerEventData.h"

namespace engine {

class SceneObject;
class UiSystem;
struct InputEvent;

class PointerDispatcher {
  public:
    static constexpr float kDefaultDragThreshold = 10.0f;

    explicit PointerDispatcher(UiSystem& system) : _system(system) {}

    /// Handles one raw event (the UI system passes on every input event).
    void Handle(const InputEvent& event);

    [[nodiscard]] float DragThreshold() const { return _dragThreshold; }
    /// Pixels; negative or non-finite values are refused (logged).
    void SetDragThreshold(float pixels);

    [[nodiscard]] bool IsPressed() const { return _pressed; }
    [[nodiscard]] bool IsDragging() const { return _pressed && _data.dragging; }
    /// The object holding the current press, or nullptr (none, or it has gone).
    [[nodiscard]] SceneObject* PressObject() const { return _press.Get(); }
    /// The object taking the current press's drag events, or nullptr.
    [[nodiscard]] SceneObject* DragObject() const { return _drag.Get(); }

  private:
    struct Target {
        SceneObject* object = nullptr;
        std::weak_ptr<const void> alive;

        [[nodiscard]] SceneObject* Get() const { return alive.expired() ? nullptr : object; }
        void Reset() { *this = {}; }
    };

    template <class H>
    [[nodiscard]] static Target FindHandler(SceneObject* start);
    /// Calls `call(handler)` on every enabled H of the target's object; false when none.
    template <class H, class Call>
    bool Execute(const Target& target, Call call);
    /// Finds the nearest H from `start` up and executes there.
    template <class H, class Call>
    Target ExecuteHierarchy(SceneObject* start, Call call);

    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void Scroll(Vec2 position, Vec2 delta);
    void Reset();

    UiSystem& _system;
    float _dragThreshold = kDefaultDragThreshold;
    bool _pressed = false;
    PointerEventData _data;
    Target _press;
    Target _drag;
};

}  // namespace engine
