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

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class Scene;
class SceneObject;

enum class FramePhase { Physics, Input, Animation, Draw };

class Engine {
  public:
    /// Makes this engine the current one; only one engine exists at a time.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine& Current();
    [[nodiscard]] static bool HasCurrent();

    [[nodiscard]] Time& GetTime() { return _time; }
    [[nodiscard]] TaskScheduler& Tasks() { return *_tasks; }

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
    using Hook = std::function<void()>;
    /// Adds a step to a phase of every frame; hooks of a phase run in the order added.
    std::uint64_t AddHook(FramePhase phase, Hook hook);
    void RemoveHook(std::uint64_t id);

    // Used by SceneObject and Component.
    void QueueDestroy(SceneObject& object);
    void QueueDestroy(Component& component);
    /// Carries out every queued destruction and scene unload now.
    void FlushDestroyQueue();

  private:
    struct HookEntry {
        std::uint64_t id;
        FramePhase phase;
        Hook hook;
    };

    void RunHooks(FramePhase phase);
    void UpdateComponents();
    void DestroyObjectNow(SceneObject& object);

    Time _time;
    std::unique_ptr<TaskScheduler> _tasks;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _kept;
    Scene* _active = nullptr;
    std::vector<HookEntry> _hooks;
    std::uint64_t _nextHookId = 1;
    std::vector<SceneObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    std::vector<Component*> _updateSnapshot;
};

}  // namespace engine
