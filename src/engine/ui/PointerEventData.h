// What a pointer event tells its handler: where the pointer is, where it was pressed, and which
// objects take part.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

struct PointerEventData {
    /// Screen pixels, origin bottom-left.
    Vec2 position;
    /// Movement since the previous pointer event, in screen pixels.
    Vec2 delta;
    /// Where the current press began, in screen pixels.
    Vec2 pressPosition;
    /// Wheel movement of a scroll event (positive y: away from the user).
    Vec2 scrollDelta;
    /// True once the movement since the press passed the drag threshold.
    bool dragging = false;
    /// True while a release over the pressed object would still count as a click.
    bool eligibleForClick = false;
    /// A drag handler may clear this when told of a potential drag, so that its drag begins
    /// with the first movement (a slider follows the pointer at once).
    bool useDragThreshold = true;
    /// The topmost object under the pointer that takes input (nullptr: none). The object
    /// pointers below are valid for the duration of the call only.
    SceneObject* hitObject = nullptr;
    /// The object that took the press (it hears the release and the click), or nullptr.
    SceneObject* pressObject = nullptr;
    /// The object that takes the drag events of this press, or nullptr.
    SceneObject* dragObject = nullptr;
};

}  // namespace engine
