// The scheduler of frame tasks: starts, resumes and stops the coroutines of components.
//
// Tasks are kept in start order and resumed in that order once per frame, in the frame's task
// step. A task whose wait ends in a frame is resumed once in that frame; a task started during
// the step has already run to its first wait and is not resumed again in the same frame. Time
// waits never end in the frame in which they began, so `WaitSeconds(0)` means "next frame".
// A task that waits for another task resumes in the first task step after that task has ended
// or been stopped, which may be the same step when the other one ended earlier in it.
//
// Stopping a task destroys its coroutine frames at once, unless the task is running right now
// (it stopped itself, or a task it started stopped it): then it is destroyed as soon as it
// reaches its next wait. Records of stopped and finished tasks are removed after the step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameTask.h"

namespace engine {

class Time;

enum class TaskWait : std::uint8_t { None, NextFrame, ScaledTime, RealTime, Task };

struct TaskRecord {
    std::uint64_t id = 0;
    std::string name;
    Component* owner = nullptr;
    TaskScheduler* scheduler = nullptr;
    FrameTask::Handle root;
    std::coroutine_handle<> leaf;  // the innermost coroutine, the one to resume
    TaskWait wait = TaskWait::None;
    std::uint64_t suspendedFrame = 0;
    double until = 0;
    std::uint64_t waitFor = 0;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    bool dead = false;
};

class TaskScheduler {
  public:
    explicit TaskScheduler(const Time& time);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// The scheduler of the running engine, or nullptr.
    [[nodiscard]] static TaskScheduler* Current();
    static void SetCurrent(TaskScheduler* scheduler);

    /// Takes ownership of `task` and runs it at once up to its first wait. The owner's object
    /// must be active in the hierarchy; otherwise the task is dropped, a line is logged and the
    /// returned handle is empty.
    TaskHandle Start(Component& owner, std::string name, FrameTask task);
    /// Stops one task (no effect when it has already ended).
    void Stop(std::uint64_t id);
    /// Stops every running task of `owner` named `name`.
    void StopNamed(const Component& owner, std::string_view name);
    /// Stops every task of `owner`.
    void StopAll(const Component& owner);
    [[nodiscard]] bool IsRunning(std::uint64_t id) const;
    [[nodiscard]] bool IsRunning(const Component& owner, std::string_view name) const;
    /// Number of tasks that have neither ended nor been stopped.
    [[nodiscard]] std::size_t RunningCount() const { return _byId.size(); }

    /// The frame's task step: resumes every task whose wait is over.
    void Tick();

    // Called by the awaiters of FrameTask.h.
    void WaitNextFrame(TaskRecord& record);
    void WaitScaled(TaskRecord& record, float seconds);
    void WaitReal(TaskRecord& record, float seconds);
    void WaitForTask(TaskRecord& record, std::uint64_t id);

  private:
    [[nodiscard]] bool IsReady(const TaskRecord& record) const;
    void Resume(TaskRecord& record);
    void Finish(TaskRecord& record);

    const Time& _time;
    std::vector<std::unique_ptr<TaskRecord>> _tasks;
    std::unordered_map<std::uint64_t, TaskRecord*> _byId;
    std::uint64_t _nextId = 1;
    bool _ticking = false;
};

}  // namespace engine
