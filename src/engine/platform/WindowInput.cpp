// Window events to input events, through the letterbox.
#include "engine/platform/WindowInput.h"

#include "engine/platform/Input.h"
#include "engine/platform/InputEvent.h"

namespace engine {

// Shifts without scaling: with the viewport at x = 100, a drawable x of 130 becomes 30 and one of
// 90 becomes -10.
Vec2 WindowInput::ToViewport(Vec2 drawable, const Viewport& viewport) {
    return {drawable.x - static_cast<float>(viewport.x),
            drawable.y - static_cast<float>(viewport.y)};
}

// _pressed outlives the call, so a drag may span many frames; each call uses the viewport it is
// given, even in mid-drag.
void WindowInput::Forward(const WindowEvents& events, const Viewport& viewport, Input& input) {
    for (const WindowEvent& event : events.Items()) {
        const Vec2 drawable{event.x, event.y};
        const Vec2 position = ToViewport(drawable, viewport);
        switch (event.type) {
            case WindowEventType::PointerDown:
                if (_pressed) {
                    break;  // the window reports one press at a time; a second one is noise
                }
                // Contains is asked about the drawable point, not `position`, which is already
                // shifted by the viewport's corner.
                if (viewport.Empty() || !viewport.Contains(drawable)) {
                    break;  // on a bar: not the game's
                }
                _pressed = true;
                input.Post({InputEventKind::PointerDown, position, {}});
                break;
            case WindowEventType::PointerMove:
                if (_pressed) {
                    input.Post({InputEventKind::PointerMove, position, {}});
                }
                break;
            // The release is posted wherever it lands, so each PointerDown posted gets its
            // PointerUp once the window reports one.
            case WindowEventType::PointerUp:
                if (_pressed) {
                    _pressed = false;
                    input.Post({InputEventKind::PointerUp, position, {}});
                }
                break;
            case WindowEventType::Scroll:
                // A wheel turn needs no press, so it is tested against the picture by itself; its
                // steps pass on unscaled.
                if (!viewport.Empty() && viewport.Contains(drawable)) {
                    input.Post({InputEventKind::Scroll, position, {event.scrollX, event.scrollY}});
                }
                break;
            case WindowEventType::Back:
                input.Post({InputEventKind::BackKey, {}, {}});
                break;
            // Neither event touches _pressed, so a press held across a resize goes on.
            case WindowEventType::Quit:
            case WindowEventType::Resized:
                break;
        }
    }
}

}  // namespace engine
