// Binding a click action to a button of the battle's own objects.
// TODO(popups): stands in for CommonButton::InitButton until CommonButton is merged; then this
// file goes.
#pragma once

#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace hud {

/// Adds a click action to the button on `object` (nothing without one).
inline void BindClick(engine::SceneObject* object, std::function<void()> action) {
    if (object == nullptr) {
        return;
    }
    if (auto* button = object->GetComponent<engine::Button>()) {
        button->onClick.AddListener(std::move(action));
    }
}

}  // namespace hud
