// Scene roots and lookups.
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Looks objects up by name in a scene's root trees and hands back non-owning pointers, with
// nullptr for a miss. The active lookup tries the roots in order and goes depth first, an object
// before its children, so the first match ends the search. An inactive object cuts off its whole
// subtree there, while the root lookup ignores activity.
SceneObject* FindActiveBelow(SceneObject& object, std::string_view name) {
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    if (object.Name() == name) {
        return &object;
    }
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        if (SceneObject* found = FindActiveBelow(transform.GetChild(i)->GetObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Scene::Scene(std::string name) : _name(std::move(name)) {}

// Defaulted here, where SceneObject is a complete type: deleting the roots needs that.
Scene::~Scene() = default;

SceneObject* Scene::GetRoot(std::size_t index) const {
    return index < _roots.size() ? _roots[index].get() : nullptr;
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : _roots) {
        if (root->Name() == name) {
            return root.get();
        }
    }
    return nullptr;
}

SceneObject* Scene::FindActive(std::string_view name) const {
    for (const auto& root : _roots) {
        if (SceneObject* found = FindActiveBelow(*root, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
