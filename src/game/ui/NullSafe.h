// Widget changes that tolerate a missing widget: screens hold references to template objects
// that a damaged template may lack, and such a screen must still work (the loader has logged
// what is missing).
#pragma once

#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace null_safe {

/// Shows or hides `object`; nothing when it is missing.
inline void Show(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

/// Writes `value` into `text`; nothing when it is missing.
inline void SetText(engine::Text* text, std::string value) {
    if (text != nullptr) {
        text->SetText(std::move(value));
    }
}

}  // namespace null_safe
