// Component lifecycle bookkeeping and the frame-task shortcuts.
#include "engine/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"

namespace engine {

// Keeps a component's lifecycle flags in step with its object and passes frame-task calls to the
// current scheduler. RefreshState compares the wanted state with the last reported one and makes
// the Awake, OnEnable and OnDisable calls that are due, while RunDestroy makes the closing calls
// once. RecountUpdating tells the object whether this component still needs frame updates. The
// destructor stops tasks that are still listed, provided a scheduler exists.
Component::~Component() {
    if (!_taskIds.empty()) {
        if (TaskScheduler* scheduler = TaskScheduler::Current()) {
            scheduler->StopAll(*this);
        }
    }
}

std::uint32_t Component::ClassIdOf(const Component& component) {
    // Only the main thread attaches components.
    static std::unordered_map<std::type_index, std::uint32_t> ids;
    // The size before insertion is the next free id. try_emplace keeps an existing entry, so a
    // known class gets its old number back.
    const auto next = static_cast<std::uint32_t>(ids.size());
    return ids.try_emplace(std::type_index(typeid(component)), next).first->second;
}

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

// Can be called before the component is attached, since both helpers check for a missing object.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    RecountUpdating();
    RefreshState();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _object != nullptr && _object->ActiveInHierarchy();
}

TaskHandle Component::StartTask(std::string name, FrameTask task) {
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (scheduler == nullptr) {
        Log::Error("frame task '" + name + "' not started: no engine is running");
        return {};
    }
    return scheduler->Start(*this, std::move(name), std::move(task));
}

void Component::StopTask(std::string_view name) {
    if (TaskScheduler* scheduler = TaskScheduler::Current()) {
        scheduler->StopNamed(*this, name);
    }
}

void Component::StopTask(const TaskHandle& handle) {
    handle.Stop();
}

void Component::StopAllTasks() {
    if (TaskScheduler* scheduler = TaskScheduler::Current()) {
        scheduler->StopAll(*this);
    }
}

bool Component::IsTaskRunning(std::string_view name) const {
    const TaskScheduler* scheduler = TaskScheduler::Current();
    return scheduler != nullptr && scheduler->IsRunning(*this, name);
}

void Component::Destroy(Component* component) {
    // A component already queued is ignored, so repeated calls queue it once.
    if (component == nullptr || component->_destroyPending) {
        return;
    }
    Engine::Current().QueueDestroy(*component);
}

void Component::RefreshState() {
    if (_destroyed || _object == nullptr) {
        return;
    }
    if (!_awoken && _object->ActiveInHierarchy()) {
        // The flag is set before the callback, so a SetEnabled call inside Awake re-enters this
        // method without running Awake again.
        _awoken = true;
        Awake();
    }
    // Awake may have changed the object's state, so read it again.
    const bool wanted = _enabled && !_destroyPending && _object->ActiveInHierarchy();
    if (wanted && !_enabledState) {
        _enabledState = true;
        OnEnable();
    } else if (!wanted && _enabledState) {
        _enabledState = false;
        OnDisable();
    }
}

// Reports only changes, as +1 or -1, so repeated calls do not skew the count. A component waiting
// for Start counts even if its class turns out to have no Update.
void Component::RecountUpdating() {
    const bool updating =
        _object != nullptr && _enabled && !_destroyPending && (!_started || _updates);
    if (updating != _counted) {
        _counted = updating;
        _object->AddUpdating(updating ? 1 : -1);
    }
}

void Component::RunStart() {
    _started = true;
    Start();
}

void Component::RunDestroy() {
    // A second call does nothing, so the closing callbacks run once.
    if (_destroyed) {
        return;
    }
    if (_enabledState) {
        _enabledState = false;
        OnDisable();
    }
    StopAllTasks();
    // OnDestroy pairs with Awake: a component whose object was never active gets neither.
    if (_awoken) {
        OnDestroy();
    }
    // Tasks started by OnDisable or OnDestroy do not survive either.
    StopAllTasks();
    _destroyed = true;
}

}  // namespace engine
