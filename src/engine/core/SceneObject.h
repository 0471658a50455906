// A node of the scene tree: name, active flag, tag, transform and components.
//
// Objects are created active unless said otherwise. Activation runs parent first (Awake and
// OnEnable of the parent's components before the children's); deactivation runs children first
// and stops the frame tasks of every component below it. Destroy takes effect at the end of
// the frame: until then the object stays in the tree and can still be looked up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"

namespace engine {

class Scene;

class SceneObject {
  public:
    /// Creates an object under `parent` (or as a root of the active scene when nullptr). The
    /// tree owns it; it is returned for convenience and lives until destroyed.
    static SceneObject* Create(std::string name, Transform* parent = nullptr, bool active = true);
    /// Destroys the object and its children at the end of the frame.
    static void Destroy(SceneObject* object);
    /// The first active object of that name in the loaded scenes (tree order; scenes that unload
    /// at the end of this frame last), or nullptr.
    [[nodiscard]] static SceneObject* Find(std::string_view name);

    SceneObject(std::string name, Scene& scene);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return _tag == tag; }

    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    [[nodiscard]] Transform& GetTransform() { return _transform; }
    [[nodiscard]] const Transform& GetTransform() const { return _transform; }
    [[nodiscard]] Scene& GetScene() const { return *_scene; }
    /// "Root/Child/Leaf", for messages.
    [[nodiscard]] std::string Path() const;
    [[nodiscard]] bool IsDestroyed() const { return _destroyPending; }
    /// What engine::MakeWeak reads: it ends when this object is freed.
    [[nodiscard]] Lifetime& GetLifetime() { return _lifetime; }

    /// Moves this root object into the scene that survives scene changes.
    void KeepAcrossSceneChanges();

    /// Adds a component; when the object is active its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const;
    /// Searches this object, then its descendants depth first.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Searches this object, then its ancestors.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;
    /// Adds an already-built component (the scene loader's way in).
    Component* AddComponentInstance(std::unique_ptr<Component> component);
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const {
        return _components;
    }
    /// Changes whenever a component is added or removed (for caches of what the object has).
    [[nodiscard]] std::uint32_t ComponentsVersion() const { return _componentsVersion; }
    /// Changes whenever what a layout of this object's children reads may have changed: its
    /// own rectangle, a child added, removed, reordered, activated, deactivated or queued for
    /// destruction, a child's components or rectangle. (Children moved by hand show in their
    /// transforms' stamps.)
    [[nodiscard]] std::uint32_t LayoutVersion() const { return _layoutVersion; }
    void NoteLayoutChange() { ++_layoutVersion; }
    /// Notes a layout change on the parent (a change of this child).
    void NoteLayoutChangeOnParent() {
        if (Transform* parent = _transform.Parent()) {
            parent->GetObject().NoteLayoutChange();
        }
    }

  private:
    friend class Transform;
    friend class Component;
    friend class Engine;
    friend class Scene;

    /// Recomputes ActiveInHierarchy below and including this object and runs the callbacks.
    void RefreshActivation();
    void SetSceneRecursive(Scene& scene);
    /// Runs OnDisable/OnDestroy for this subtree, children first, and stops its tasks.
    void RunDestroyCallbacks();
    /// Removes components marked for destruction (end of frame).
    void RemoveDestroyedComponents();
    /// Adds `delta` to the updating count of this object and every ancestor.
    void AddUpdating(int delta);

    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyPending = false;
    bool _destroyCallbacksRun = false;
    Scene* _scene;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::uint32_t _componentsVersion = 0;
    std::uint32_t _layoutVersion = 0;
    // Components on this object and below that have a Start or an Update to run and are enabled
    // and not queued for destruction: the frame's update walk skips subtrees where it is 0.
    int _updatingBelow = 0;
    Lifetime _lifetime;  // last member: it ends first, before the children and components go
};

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AddComponentInstance(std::move(component));
    return raw;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : _components) {
        if (auto* typed = ComponentCast<T>(component.get()); typed && !component->IsDestroyed()) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components) {
        if (auto* typed = ComponentCast<T>(component.get()); typed && !component->IsDestroyed()) {
            found.push_back(typed);
        }
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (std::size_t i = 0; i < _transform.ChildCount(); ++i) {
        if (T* found =
                _transform.GetChild(i)->GetObject().GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !_activeInHierarchy) {
        return found;
    }
    for (T* own : GetComponents<T>()) {
        found.push_back(own);
    }
    for (std::size_t i = 0; i < _transform.ChildCount(); ++i) {
        for (T* below :
             _transform.GetChild(i)->GetObject().GetComponentsInChildren<T>(includeInactive)) {
            found.push_back(below);
        }
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = &_transform; t != nullptr; t = t->Parent()) {
        if (T* found = t->GetObject().GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

}  // namespace engine
