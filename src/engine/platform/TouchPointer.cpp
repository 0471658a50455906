// Touches and mouse buttons to the single pointer.
#include "engine/platform/TouchPointer.h"

namespace engine {
namespace {

WindowEvent At(WindowEventType type, float x, float y) {
    return {type, x, y};
}

}  // namespace

// Shares the pointer with MouseDown through Pressed(), so at most one of _finger and _mouse is
// ever set.
std::optional<WindowEvent> TouchPointer::TouchStart(long finger, float x, float y) {
    if (Pressed()) {
        return std::nullopt;  // a second finger (or a finger over a held mouse button)
    }
    _finger = finger;
    return At(WindowEventType::PointerDown, x, y);
}

std::optional<WindowEvent> TouchPointer::TouchMove(long finger, float x, float y) {
    // An empty _finger equals no id, so this one test drops moves of other fingers and moves while
    // no finger holds the pointer.
    if (_finger != finger) {
        return std::nullopt;
    }
    return At(WindowEventType::PointerMove, x, y);
}

std::optional<WindowEvent> TouchPointer::TouchEnd(long finger, float x, float y) {
    if (_finger != finger) {
        return std::nullopt;
    }
    // A finger still resting does not take over: after 1 down, 2 down, 1 up, the moves of 2 give
    // nothing until it goes down anew.
    _finger.reset();
    return At(WindowEventType::PointerUp, x, y);
}

std::optional<WindowEvent> TouchPointer::MouseDown(float x, float y) {
    // A press refused here leaves _mouse false, so its moves and release are dropped too.
    if (Pressed()) {
        return std::nullopt;
    }
    _mouse = true;
    return At(WindowEventType::PointerDown, x, y);
}

std::optional<WindowEvent> TouchPointer::MouseMove(float x, float y) {
    if (!_mouse) {
        return std::nullopt;
    }
    return At(WindowEventType::PointerMove, x, y);
}

std::optional<WindowEvent> TouchPointer::MouseUp(float x, float y) {
    if (!_mouse) {
        return std::nullopt;
    }
    _mouse = false;
    return At(WindowEventType::PointerUp, x, y);
}

}  // namespace engine
