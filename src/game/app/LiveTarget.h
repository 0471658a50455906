// What a platform service's late callback may still reach: a component that exists and is not
// on its way out (neither it nor an object above it has been destroyed this frame).
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Weak.h"

/// The component `target` names, or nullptr when it is gone or being destroyed.
template <class T>
[[nodiscard]] T* LiveTarget(const engine::Weak<T>& target) {
    T* component = target.Get();
    if (component == nullptr || component->IsDestroyed()) {
        return nullptr;
    }
    for (const engine::Transform* t = &component->GetTransform(); t != nullptr; t = t->Parent()) {
        if (t->GetObject().IsDestroyed()) {
            return nullptr;
        }
    }
    return component;
}
