// Handing over and searching the frame's window events.
#include "engine/platform/WindowEvents.h"

#include <algorithm>
#include <utility>

namespace engine {

std::vector<WindowEvent> WindowEvents::Take() {
    std::vector<WindowEvent> taken = std::move(items);
    items.clear();
    return taken;
}

bool WindowEvents::Has(WindowEventType type) const {
    return std::any_of(items.begin(), items.end(),
                       [type](const WindowEvent& event) { return event.type == type; });
}

}  // namespace engine
