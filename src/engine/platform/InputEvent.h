// One raw input event from the platform or a driver: a pointer press, move, release, wheel
// scroll, or the back key.
#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class InputEventKind { PointerDown, PointerMove, PointerUp, Scroll, BackKey };

struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMove;
    /// Screen pixels, origin bottom-left (unused for the back key).
    Vec2 position;
    /// Wheel movement of a scroll event (positive y: away from the user).
    Vec2 scrollDelta;
};

}  // namespace engine
