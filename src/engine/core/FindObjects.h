// Finding components by type over every loaded scene (the kept scene last), in tree order.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// The first component of type T on an active object in the loaded scenes, or nullptr (also
/// when no engine runs). Walks every object: for start-up lookups, not for every frame.
template <class T>
[[nodiscard]] T* FindObjectOfType() {
    if (!Engine::HasCurrent()) {
        return nullptr;
    }
    for (Scene* scene : Engine::Current().LoadedScenes()) {
        if (scene->IsUnloading()) {
            continue;
        }
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (T* found = scene->GetRoot(i)->GetComponentInChildren<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

/// Every component of type T on active objects in the loaded scenes, in tree order.
template <class T>
[[nodiscard]] std::vector<T*> FindObjectsOfType() {
    std::vector<T*> found;
    if (!Engine::HasCurrent()) {
        return found;
    }
    for (Scene* scene : Engine::Current().LoadedScenes()) {
        if (scene->IsUnloading()) {
            continue;
        }
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            for (T* one : scene->GetRoot(i)->GetComponentsInChildren<T>()) {
                found.push_back(one);
            }
        }
    }
    return found;
}

}  // namespace engine
