// The base of every behaviour attached to a scene object, with its lifecycle and frame tasks.
//
// Lifecycle, in the order the engine calls it:
//   Awake      once, when the object is first active in the hierarchy (even if disabled)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before the first Update, in the first frame it is active and enabled
//   Update     every frame while active and enabled
//   OnDisable  each time it stops being active and enabled (also before destruction)
//   OnDestroy  once, when it or its object is destroyed, if Awake ran
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/FrameTask.h"
#include "engine/core/Weak.h"

namespace engine {

class SceneObject;
class Transform;

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The object this component is attached to (valid for the component's whole life).
    [[nodiscard]] SceneObject& GetObject() const { return *_object; }
    [[nodiscard]] Transform& GetTransform() const;
    template <class T>
    [[nodiscard]] T* GetComponent() const;

    [[nodiscard]] bool Enabled() const { return _enabled; }
    /// Enables or disables Update and the OnEnable/OnDisable calls; frame tasks keep running.
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const;
    [[nodiscard]] bool IsDestroyed() const { return _destroyPending; }
    /// What engine::MakeWeak reads: it ends when this component is freed.
    [[nodiscard]] Lifetime& GetLifetime() { return _lifetime; }

    /// Starts a frame task owned by this component; it runs at once up to its first wait.
    TaskHandle StartTask(std::string name, FrameTask task);
    /// Stops every running task of this component with that name.
    void StopTask(std::string_view name);
    /// Stops one task (the handle may be empty or finished).
    void StopTask(const TaskHandle& handle);
    void StopAllTasks();
    [[nodiscard]] bool IsTaskRunning(std::string_view name) const;

    /// Destroys this component at the end of the frame.
    static void Destroy(Component* component);

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// A class that does not override this is left out of later frames' updates (the base
    /// version notes that there is nothing to run).
    virtual void Update() {
        _updates = false;
        RecountUpdating();
    }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class SceneObject;
    friend class Engine;
    friend class TaskScheduler;
    template <class T>
    friend T* ComponentCast(Component* component);

    static constexpr std::uint32_t kNoClassId = UINT32_MAX;
    /// A small number for each concrete component class, given out in the order classes are
    /// first attached to an object.
    [[nodiscard]] static std::uint32_t ClassIdOf(const Component& component);

    /// Brings Awake/OnEnable/OnDisable up to date with the object's state.
    void RefreshState();
    void RunStart();
    void RunUpdate() { Update(); }
    void RunDestroy();
    /// Brings the owner's count of updating components (SceneObject::_updatingBelow) in line
    /// with this component's flags: enabled, not queued for destruction, and a Start or an
    /// Update still to run.
    void RecountUpdating();

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledState = false;  // OnEnable ran and OnDisable has not run since
    bool _started = false;
    bool _updates = true;  // false once the base Update ran: the class has no Update of its own
    bool _destroyPending = false;
    bool _destroyed = false;
    bool _counted = false;  // included in the updating counts of its object and their ancestors
    std::uint32_t _classId = kNoClassId;  // set when attached to an object
    std::vector<std::uint64_t> _taskIds;
    Lifetime _lifetime;  // ended by the object before the component is freed
};

/// `component` as a T (a component class or an interface some components implement), or
/// nullptr: what dynamic_cast gives, but the answer for each concrete class is asked once and
/// then read from a table indexed by the component's class id. Component lookups run many
/// times a frame over every component of an object, and most answers are "no".
template <class T>
T* ComponentCast(Component* component) {
    if (component == nullptr) {
        return nullptr;
    }
    const std::uint32_t id = component->_classId;
    if (id == Component::kNoClassId) {
        return dynamic_cast<T*>(component);
    }
    // Per class id: 0 not asked yet, 1 a T, -1 not a T.
    static std::vector<signed char> known;
    if (id >= known.size()) {
        known.resize(id + 1, 0);
    }
    signed char& answer = known[id];
    if (answer == 0) {
        answer = dynamic_cast<T*>(component) != nullptr ? 1 : -1;
    }
    if (answer < 0) {
        return nullptr;
    }
    if constexpr (std::is_base_of_v<Component, std::remove_cv_t<T>>) {
        return static_cast<T*>(component);
    } else {
        return dynamic_cast<T*>(component);  // an interface beside Component: a cross-cast
    }
}

}  // namespace engine

// Component::GetComponent is defined with SceneObject.
#include "engine/core/SceneObject.h"
