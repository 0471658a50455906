// The running engine: scenes, frame time, frame tasks, the destroy queue and the frame order.
//
// One frame, in order:
//   physics hooks -> input hooks -> component updates (every pending Start first, then Update)
//   -> frame tasks -> animation hooks -> destroy queue and scene unloads -> draw hooks.
// Component updates walk a snapshot of the tree taken at the start of the step, in tree order
// (scenes in load order, the kept scene last); objects created during the step take part from
// the next frame. Destruction and unloading always wait for the end of the frame, so no update
// or task ever sees a deleted object.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ServiceSet.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Weak.h"

namespace engine {

class Component;
class Scene;
class SceneObject;

enum class FramePhase { Physics, Input, Animation, Draw };

class Engine {
  public:
    /// Makes this engine the current one; only one engine exists at a time.
    Engine();
    /// Destroys the scenes (the kept one last), the frame tasks, the frame hooks and what they
    /// own, then the services.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine& Current();
    [[nodiscard]] static bool HasCurrent();

    [[nodiscard]] Time& GetTime() { return _time; }
    [[nodiscard]] TaskScheduler& Tasks() { return *_tasks; }
    /// The services of the game running in this engine (resources, mixer, prefs, settings,
    /// platform services): fresh with each engine, ended with it.
    [[nodiscard]] ServiceSet& Services() { return _services; }

    // Scenes.
    /// Creates an empty scene and loads it beside the others; the first one becomes active.
    Scene& CreateScene(std::string name);
    [[nodiscard]] Scene& ActiveScene();
    void SetActiveScene(Scene& scene);
    /// The scene of the objects kept across scene changes; never unloaded.
    [[nodiscard]] Scene& KeptScene() { return *_kept; }
    /// Scenes in load order, the kept scene last.
    [[nodiscard]] std::vector<Scene*> LoadedScenes() const;
    [[nodiscard]] Scene* FindScene(std::string_view name) const;
    /// Unloads a scene at the end of the frame: its objects are destroyed, children first.
    void UnloadScene(Scene& scene);

    // The frame.
    /// Runs one frame after `realDelta` seconds of real time.
    void RunFrame(double realDelta);
    /// Runs `frames` frames of `step` seconds each (headless runs and tests).
    void RunFrames(int frames, double step = 1.0 / 60.0);
    /// The steps of one phase of every frame, run in the order they were connected. The
    /// engine's own systems connect with the engine as owner (they last as long as it does);
    /// anything else keeps the ScopedConnection, which may outlive the engine.
    [[nodiscard]] Signal<>& Hooks(FramePhase phase) {
        return _hooks[static_cast<std::size_t>(phase)];
    }
    /// What the engine's own hooks are owned by: it ends when the engine is freed.
    [[nodiscard]] Lifetime& GetLifetime() { return _lifetime; }

    // Used by SceneObject and Component.
    void QueueDestroy(SceneObject& object);
    void QueueDestroy(Component& component);
    /// Carries out every queued destruction and scene unload now.
    void FlushDestroyQueue();

  private:
    static constexpr std::size_t kPhaseCount = 4;

    void RunHooks(FramePhase phase) { Hooks(phase).Emit(); }
    void UpdateComponents();
    /// The enabled components below `object` that still have a Start or an Update to run, in
    /// tree order.
    static void CollectUpdating(SceneObject& object, std::vector<Component*>& out);
    void DestroyObjectNow(SceneObject& object);

    Lifetime _lifetime;  // first: it ends last, after the hooks and what they own
    ServiceSet _services;
    Time _time;
    std::unique_ptr<TaskScheduler> _tasks;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _kept;
    Scene* _active = nullptr;
    std::array<Signal<>, kPhaseCount> _hooks;
    std::vector<SceneObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    std::vector<Component*> _updateSnapshot;
};

}  // namespace engine
