// The one pointer the game knows, made from touches and mouse buttons: the first finger down
// drives it until it lifts; other fingers, and the mouse while a finger is down, are ignored, so
// a second finger never breaks a drag.
#pragma once

#include <optional>

#include "engine/platform/WindowEvents.h"

namespace engine {

class TouchPointer {
  public:
    /// A touch identified by `finger` went down, moved or ended (ended covers cancelled) at
    /// `x`, `y` (drawable pixels, origin bottom-left). The pointer event it makes, if any.
    std::optional<WindowEvent> TouchStart(long finger, float x, float y);
    std::optional<WindowEvent> TouchMove(long finger, float x, float y);
    std::optional<WindowEvent> TouchEnd(long finger, float x, float y);

    /// The primary mouse button went down or up, or the mouse moved.
    std::optional<WindowEvent> MouseDown(float x, float y);
    std::optional<WindowEvent> MouseMove(float x, float y);
    std::optional<WindowEvent> MouseUp(float x, float y);

    /// True while a finger or the mouse button holds the pointer.
    [[nodiscard]] bool Pressed() const { return _finger.has_value() || _mouse; }

  private:
    std::optional<long> _finger;
    bool _mouse = false;
};

}  // namespace engine
