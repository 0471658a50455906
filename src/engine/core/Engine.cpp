// The frame order, the scenes and the end-of-frame destroy queue.
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Runs the game frame by frame and owns the scenes, the scheduler, the services and the phase
// hooks. Each frame advances time, runs the hooks, updates components, ticks tasks and frees what
// was queued for destruction before drawing. Destroying an object or component, or unloading a
// scene, only marks it at first; FlushDestroyQueue later runs the callbacks and then releases the
// memory. One engine is current at a time, and its constructor and destructor set and clear the
// global pointers to it, its clock and its scheduler.
Engine* g_current = nullptr;

}  // namespace

Engine::Engine()
    : _tasks(std::make_unique<TaskScheduler>(_time)),
      _kept(std::make_unique<Scene>("KeptAcrossScenes")) {
    assert(g_current == nullptr && "only one engine runs at a time");
    g_current = this;
    Time::SetCurrent(&_time);
    TaskScheduler::SetCurrent(_tasks.get());
}

Engine::~Engine() {
    // Marking each scene as unloading makes the flush below run its destroy callbacks and free it
    // like an ordinary unload.
    for (auto& scene : _scenes) {
        scene->_unloading = true;
    }
    FlushDestroyQueue();
    // The kept scene goes last, as at the end of a run.
    for (auto& root : _kept->_roots) {
        root->RunDestroyCallbacks();
    }
    // Kept objects are freed while the scheduler still exists, because a component's destructor
    // asks it to stop remaining tasks.
    _kept->_roots.clear();
    // The flush has already erased the marked scenes, so this takes only scenes that callbacks
    // created meanwhile.
    _scenes.clear();
    _tasks.reset();
    TaskScheduler::SetCurrent(nullptr);
    // The systems the hooks own go before the services they may use, while this engine is
    // still the current one; the last phase first, as when the hooks are destroyed.
    for (auto hooks = _hooks.rbegin(); hooks != _hooks.rend(); ++hooks) {
        hooks->DisconnectAll();
    }
    _services.Clear();
    Time::SetCurrent(nullptr);
    g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current != nullptr && "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

Scene& Engine::CreateScene(std::string name) {
    // Scenes are held by pointer, so the returned reference stays valid when the vector grows.
    _scenes.push_back(std::make_unique<Scene>(std::move(name)));
    Scene& scene = *_scenes.back();
    if (_active == nullptr) {
        _active = &scene;
    }
    return scene;
}

// With no active scene, for example after the last one was unloaded, a new one is created and
// CreateScene makes it active.
Scene& Engine::ActiveScene() {
    if (_active == nullptr) {
        return CreateScene("Untitled");
    }
    return *_active;
}

void Engine::SetActiveScene(Scene& scene) {
    if (&scene == _kept.get() || scene.IsUnloading()) {
        Log::Warning("scene '" + scene.Name() + "' cannot be the active scene");
        return;
    }
    _active = &scene;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : _scenes) {
        scenes.push_back(scene.get());
    }
    scenes.push_back(_kept.get());
    return scenes;
}

// If several scenes share a name, the earliest created one that is not unloading wins. The kept
// scene is not searched.
Scene* Engine::FindScene(std::string_view name) const {
    for (const auto& scene : _scenes) {
        if (scene->Name() == name && !scene->IsUnloading()) {
            return scene.get();
        }
    }
    return nullptr;
}

void Engine::UnloadScene(Scene& scene) {
    if (&scene == _kept.get()) {
        Log::Warning("the scene of kept objects is never unloaded");
        return;
    }
    // Only marks the scene. Its objects stay alive until the next FlushDestroyQueue, so a scene
    // can be unloaded from a callback of one of its own objects.
    scene._unloading = true;
    // The active role passes to the first scene that is not unloading, or to none.
    if (_active == &scene) {
        _active = nullptr;
        for (const auto& other : _scenes) {
            if (!other->IsUnloading()) {
                _active = other.get();
                break;
            }
        }
    }
}

void Engine::RunFrame(double realDelta) {
    _time.BeginFrame(realDelta);
    RunHooks(FramePhase::Physics);
    RunHooks(FramePhase::Input);
    UpdateComponents();
    _tasks->Tick();
    RunHooks(FramePhase::Animation);
    // Flushing before Draw keeps destroyed objects out of the picture. Whatever the Draw hooks
    // queue waits for the next frame's flush.
    FlushDestroyQueue();
    RunHooks(FramePhase::Draw);
}

void Engine::RunFrames(int frames, double step) {
    for (int i = 0; i < frames; ++i) {
        RunFrame(step);
    }
}

void Engine::UpdateComponents() {
    // Callbacks may add or remove objects, so the components are collected first and the scene
    // lists are not walked while callbacks run. Queued destruction frees nothing before the flush,
    // so the pointers outlive both loops.
    _updateSnapshot.clear();
    for (Scene* scene : LoadedScenes()) {
        for (const auto& root : scene->_roots) {
            CollectUpdating(*root, _updateSnapshot);
        }
    }
    // All Starts run before the first Update. The state is checked again for each component
    // because an earlier callback may have disabled or destroyed it.
    for (Component* component : _updateSnapshot) {
        if (!component->_started && component->IsActiveAndEnabled() && !component->IsDestroyed()) {
            component->RunStart();
        }
    }
    // A component created during these loops is not in the snapshot and gets its Start in a later
    // frame.
    for (Component* component : _updateSnapshot) {
        if (component->_started && component->IsActiveAndEnabled() && !component->IsDestroyed()) {
            component->RunUpdate();
        }
    }
}

void Engine::CollectUpdating(SceneObject& object, std::vector<Component*>& out) {
    // A count of 0 means that nothing in this subtree needs an update, so it is skipped without
    // visiting the children.
    if (object._updatingBelow == 0 || !object.ActiveInHierarchy() || object.IsDestroyed()) {
        return;
    }
    for (const auto& component : object.Components()) {
        if (component->Enabled() && !component->IsDestroyed() &&
            (!component->_started || component->_updates)) {
            out.push_back(component.get());
        }
    }
    for (const auto& child : object.GetTransform()._children) {
        CollectUpdating(*child, out);
    }
}

void Engine::QueueDestroy(SceneObject& object) {
    object._destroyPending = true;
    object.NoteLayoutChangeOnParent();
    _destroyObjects.push_back(&object);
}

void Engine::QueueDestroy(Component& component) {
    component._destroyPending = true;
    // Must follow the flag, which RecountUpdating reads to take this component out of the count.
    component.RecountUpdating();
    _destroyComponents.push_back(&component);
}

void Engine::FlushDestroyQueue() {
    // Callbacks may queue more destruction; run them until nothing new comes, then free memory.
    std::vector<SceneObject*> objects;
    std::vector<Component*> components;
    std::vector<Scene*> scenes;
    // Repeats until a whole pass finds no new unloading scene, component or object, so destruction
    // queued by a callback is handled in the same flush.
    for (bool more = true; more;) {
        more = false;
        for (const auto& scene : _scenes) {
            if (scene->IsUnloading() &&
                std::find(scenes.begin(), scenes.end(), scene.get()) == scenes.end()) {
                scenes.push_back(scene.get());
                // Uses an index and reads the size each time, because a callback may add a root
                // and make the vector reallocate.
                for (std::size_t i = 0; i < scene->_roots.size(); ++i) {
                    scene->_roots[i]->RunDestroyCallbacks();
                }
                more = true;
            }
        }
        while (!_destroyComponents.empty()) {
            // The queue is moved into a local batch, since callbacks may push to the member while
            // the batch is being walked.
            std::vector<Component*> batch = std::move(_destroyComponents);
            _destroyComponents.clear();
            for (Component* component : batch) {
                component->RunDestroy();
                components.push_back(component);
            }
            more = true;
        }
        while (!_destroyObjects.empty()) {
            std::vector<SceneObject*> batch = std::move(_destroyObjects);
            _destroyObjects.clear();
            for (SceneObject* object : batch) {
                object->RunDestroyCallbacks();
                objects.push_back(object);
            }
            more = true;
        }
    }

    // Everything queued is still alive here. Free only the top-most queued objects; their
    // subtrees go with them.
    const auto hasQueuedAncestor = [](const SceneObject& object) {
        // Starts at the parent, so an object's own flag does not count. An unloading scene counts
        // as an ancestor because it frees all its objects itself.
        for (const Transform* t = object.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
            if (t->GetObject()._destroyCallbacksRun) {
                return true;
            }
        }
        return object.GetScene().IsUnloading();
    };
    // Find every owner first: removing one component may free others of the same owner, so no
    // queued component is read once the first removal has begun.
    std::vector<SceneObject*> owners;
    for (Component* component : components) {
        SceneObject* owner = &component->GetObject();
        // Owners that are about to be freed are skipped, as their components go with them.
        if (!owner->_destroyCallbacksRun && !hasQueuedAncestor(*owner) &&
            std::find(owners.begin(), owners.end(), owner) == owners.end()) {
            owners.push_back(owner);
        }
    }
    components.clear();
    for (SceneObject* owner : owners) {
        owner->RemoveDestroyedComponents();
    }
    std::vector<SceneObject*> topMost;
    for (SceneObject* object : objects) {
        // If a parent and its child were both queued, only the parent is kept here; freeing the
        // child separately would touch memory already released with the parent. The list is
        // complete before the first object is freed.
        if (!hasQueuedAncestor(*object) &&
            std::find(topMost.begin(), topMost.end(), object) == topMost.end()) {
            topMost.push_back(object);
        }
    }
    for (SceneObject* object : topMost) {
        DestroyObjectNow(*object);
    }
    if (!scenes.empty()) {
        std::erase_if(_scenes,
                      [](const std::unique_ptr<Scene>& scene) { return scene->IsUnloading(); });
    }
}

void Engine::DestroyObjectNow(SceneObject& object) {
    Transform* parent = object.GetTransform().Parent();
    // An object is owned by its parent's child list, or by its scene's root list when it has no
    // parent.
    auto& list = parent != nullptr ? parent->_children : object.GetScene()._roots;
    auto it = std::find_if(
        list.begin(), list.end(),
        [&object](const std::unique_ptr<SceneObject>& o) { return o.get() == &object; });
    if (it != list.end()) {
        if (parent != nullptr) {
            parent->GetObject().NoteLayoutChange();
        }
        if (parent != nullptr && object._updatingBelow != 0) {
            // Takes the whole subtree's share out of the ancestors' counts. If 3 components below
            // still counted, the parent gets -3; without this its count would stay above 0 and
            // CollectUpdating would keep walking it for nothing.
            parent->GetObject().AddUpdating(-object._updatingBelow);
        }
        // Erasing the owning pointer frees the object and its subtree, so `object` must not be
        // used after this.
        list.erase(it);
    }
}

}  // namespace engine
