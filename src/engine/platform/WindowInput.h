// Hands the window's pointer, wheel and back-key events to the engine's input, moved from the
// window's drawable pixels into the pixels of the game's picture (the letterboxed viewport).
//
// A press that lands on a letterbox bar is not the game's: it is dropped together with its moves
// and its release. A press inside the picture keeps being reported when the pointer leaves it
// (positions then lie outside the screen), so drags end where they are let go.
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/WindowEvents.h"

namespace engine {

class Input;

class WindowInput {
  public:
    /// A drawable point (pixels, origin bottom-left) in the viewport's own pixels.
    [[nodiscard]] static Vec2 ToViewport(Vec2 drawable, const Viewport& viewport);

    /// Posts the pointer, wheel and back-key events of `events` to `input` for its next frame, in
    /// order, with positions in `viewport` pixels. Other events (quit, resize) are left to the
    /// caller.
    void Forward(const WindowEvents& events, const Viewport& viewport, Input& input);

    /// True while a press that began inside the picture is held.
    [[nodiscard]] bool Pressed() const { return _pressed; }

  private:
    bool _pressed = false;
};

}  // namespace engine
