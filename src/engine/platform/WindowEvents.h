// The window's input for one frame as a plain list: pointer presses, moves and releases in
// pixels (origin bottom-left), wheel turns, the back key and quit, for the input code to consume.
#pragma once

#include <vector>

namespace engine {

enum class WindowEventType {
    PointerDown,  // the primary button or a finger went down
    PointerMove,  // moved while down (moves with nothing pressed are not reported)
    PointerUp,    // released
    Back,         // Escape or the device's back key
    Quit,         // the window was closed or the system asked the program to end
    Resized,      // the drawable size changed; x, y hold the new width and height
    Scroll,       // the wheel turned with the pointer at x, y; scrollX, scrollY hold the steps
};

struct WindowEvent {
    WindowEventType type = WindowEventType::PointerMove;
    /// Pixels of the drawable area, origin at the bottom-left corner, the top row at height - 1
    /// (for Resized: the new width and height).
    float x = 0;
    float y = 0;
    /// Wheel steps of a Scroll event (positive y: away from the user, positive x: right).
    float scrollX = 0;
    float scrollY = 0;
};

/// The events of the current frame in arrival order. The app loop clears it before pumping each
/// frame's events; consumers read Items() (or Take() them) during the frame.
struct WindowEvents {
    std::vector<WindowEvent> items;

    void Push(WindowEvent event) { items.push_back(event); }
    void Clear() { items.clear(); }
    [[nodiscard]] bool Empty() const { return items.empty(); }
    [[nodiscard]] const std::vector<WindowEvent>& Items() const { return items; }
    /// Hands over every event and leaves the list empty.
    std::vector<WindowEvent> Take();
    /// True when an event of `type` is in the list.
    [[nodiscard]] bool Has(WindowEventType type) const;
};

}  // namespace engine
