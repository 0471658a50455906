// Scene object creation, activation and destruction.
#include "engine/core/SceneObject.h"

#include <cassert>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// Builds scene objects, switches them on and off and takes them apart. A new object is handed to
// its owner, the parent's child list or the scene's roots, and only then activated. Activation
// changes go through RefreshActivation, which compares the wanted state with the stored one and
// passes a change on to components and children. Destroy only queues; the destroy callbacks and
// the removal of marked components are separate steps that the engine drives.
SceneObject* SceneObject::Create(std::string name, Transform* parent, bool active) {
    Scene& scene =
        parent != nullptr ? parent->GetObject().GetScene() : Engine::Current().ActiveScene();
    auto object = std::make_unique<SceneObject>(std::move(name), scene);
    SceneObject* raw = object.get();
    raw->_activeSelf = active;
    if (parent != nullptr) {
        raw->_transform._parent = parent;
        parent->_children.push_back(std::move(object));
        parent->GetObject().NoteLayoutChange();
    } else {
        scene._roots.push_back(std::move(object));
    }
    // Comes after the linking because it reads the parent's flag. The hierarchy flag starts false,
    // so an object made inactive or under an inactive parent gets no callbacks here.
    raw->RefreshActivation();
    return raw;
}

void SceneObject::Destroy(SceneObject* object) {
    if (object == nullptr || object->_destroyPending) {
        return;
    }
    Engine::Current().QueueDestroy(*object);
}

SceneObject* SceneObject::Find(std::string_view name) {
    // Scenes about to unload come last: in the frame of a scene change the new scene's objects
    // win over the old scene's objects of the same name ("UICanvas" in both).
    const std::vector<Scene*> scenes = Engine::Current().LoadedScenes();
    for (const bool unloading : {false, true}) {
        for (Scene* scene : scenes) {
            if (scene->IsUnloading() != unloading) {
                continue;
            }
            if (SceneObject* found = scene->FindActive(name)) {
                return found;
            }
        }
    }
    return nullptr;
}

SceneObject::SceneObject(std::string name, Scene& scene)
    : _name(std::move(name)), _scene(&scene), _transform(*this) {}

SceneObject::~SceneObject() {
    // Weak references end before anything comes apart; then the children go (the transform
    // owns them), then the components.
    _lifetime.End();
    for (const auto& component : _components) {
        component->_lifetime.End();
    }
    // Cleared by hand because members are destroyed in reverse order of declaration, which would
    // free the components before the children.
    _transform._children.clear();
    _components.clear();
}

// Under an inactive parent this changes only the object's own flag and the parent's layout
// version; the hierarchy state stays false, so no callbacks run.
void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    NoteLayoutChangeOnParent();
    RefreshActivation();
}

std::string SceneObject::Path() const {
    std::string path = _name;
    for (const Transform* t = _transform.Parent(); t != nullptr; t = t->Parent()) {
        // Built from the leaf up: "Leaf", then "Child/Leaf", then "Root/Child/Leaf".
        path = t->GetObject().Name() + "/" + path;
    }
    return path;
}

void SceneObject::KeepAcrossSceneChanges() {
    if (_transform.Parent() != nullptr) {
        Log::Warning("'" + Path() + "' is kept across scene changes as a root object");
        _transform.SetParent(nullptr, true);
    }
    Scene& kept = Engine::Current().KeptScene();
    if (_scene == &kept) {
        return;
    }
    auto& roots = _scene->_roots;
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() == this) {
            // Ownership moves to a local first, so the erase drops an empty slot and not this
            // object.
            std::unique_ptr<SceneObject> self = std::move(*it);
            roots.erase(it);
            kept._roots.push_back(std::move(self));
            break;
        }
    }
    // Every descendant stores its own scene pointer, so the whole subtree is updated.
    SetSceneRecursive(kept);
}

Component* SceneObject::AddComponentInstance(std::unique_ptr<Component> component) {
    if (component == nullptr) {
        return nullptr;
    }
    Component* raw = component.get();
    raw->_object = this;
    raw->_classId = Component::ClassIdOf(*raw);
    _components.push_back(std::move(component));
    ++_componentsVersion;
    NoteLayoutChangeOnParent();
    raw->RecountUpdating();
    // Runs last, once the component is in the list with its object and class id set, so callbacks
    // find it in place.
    raw->RefreshState();
    return raw;
}

void SceneObject::RefreshActivation() {
    const Transform* parent = _transform.Parent();
    const bool now = _activeSelf && (parent == nullptr || parent->GetObject()._activeInHierarchy);
    // Descendants depend on this object only through this flag, so an unchanged value ends the
    // walk.
    if (now == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = now;

    // Callbacks may edit the tree; walk a copy. No object is deleted before the frame ends.
    std::vector<SceneObject*> children;
    children.reserve(_transform._children.size());
    for (const auto& child : _transform._children) {
        children.push_back(child.get());
    }
    // Components added by a callback lie past this count and were already refreshed by
    // AddComponentInstance. With two at the start and a third added, the loop stops after index 1.
    const std::size_t componentCount = _components.size();
    if (now) {
        for (std::size_t i = 0; i < componentCount && i < _components.size(); ++i) {
            _components[i]->RefreshState();
        }
        for (SceneObject* child : children) {
            child->RefreshActivation();
        }
    } else {
        for (SceneObject* child : children) {
            child->RefreshActivation();
        }
        for (std::size_t i = 0; i < componentCount && i < _components.size(); ++i) {
            _components[i]->RefreshState();
            _components[i]->StopAllTasks();
        }
    }
}

void SceneObject::SetSceneRecursive(Scene& scene) {
    _scene = &scene;
    for (auto& child : _transform._children) {
        child->SetSceneRecursive(scene);
    }
}

void SceneObject::RunDestroyCallbacks() {
    if (_destroyCallbacksRun) {
        return;
    }
    // Both flags are set before any callback: a nested call returns at once, and a Destroy on this
    // object is ignored.
    _destroyCallbacksRun = true;
    _destroyPending = true;
    std::vector<SceneObject*> children;
    for (const auto& child : _transform._children) {
        children.push_back(child.get());
    }
    for (SceneObject* child : children) {
        child->RunDestroyCallbacks();
    }
    // The size is read again on each pass, so a component added by a destroy callback is reached
    // too.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        _components[i]->RunDestroy();
    }
}

void SceneObject::RemoveDestroyedComponents() {
    ++_componentsVersion;
    NoteLayoutChangeOnParent();
    std::erase_if(_components, [this](const std::unique_ptr<Component>& c) {
        if (c->_destroyed) {
            c->_lifetime.End();
            // A component still counted takes its share off this object and its ancestors before
            // it is freed; otherwise the update walk would keep entering a subtree with nothing to
            // run.
            if (c->_counted) {
                AddUpdating(-1);
            }
        }
        return c->_destroyed;
    });
}

// Keeps each count equal to the total for its subtree: a delta of 1 on an object with two
// ancestors raises three counts.
void SceneObject::AddUpdating(int delta) {
    for (Transform* t = &_transform; t != nullptr; t = t->Parent()) {
        t->GetObject()._updatingBelow += delta;
    }
}

}  // namespace engine
