// Frame tasks: C++20 coroutines that run over several frames.
//
// A FrameTask is a lazy coroutine. It does nothing until a component starts it
// (Component::StartTask), which hands it to the TaskScheduler and runs it at once up to its
// first wait. A task waits with `co_await NextFrame()`, `co_await WaitSeconds(s)` (scaled game
// time), `co_await WaitRealSeconds(s)` (real time, ignores the time scale), `co_await handle`
// (another started task ends or is stopped) or `co_await SomeOtherFrameTask()` (runs that
// coroutine inline as part of this task, like a function call that may span frames).
//
// Every started task belongs to a TaskRecord in the scheduler. Nested coroutines share the
// record of the task that awaits them; the record always knows the innermost coroutine (the
// "leaf"), which is what the scheduler resumes. Stopping a task destroys its outermost frame,
// which destroys the nested frames it owns, so no coroutine is ever left dangling.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace engine {

class Component;
class TaskScheduler;
struct TaskRecord;

class FrameTask {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskRecord* record = nullptr;
        std::coroutine_handle<> continuation;  // the awaiting coroutine of a nested task
        std::exception_ptr exception;

        FrameTask get_return_object() { return FrameTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };

    /// Runs `child` inline as part of the awaiting task; its exception propagates to the caller.
    struct NestedAwaiter {
        Handle child;

        explicit NestedAwaiter(Handle h) : child(h) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(const NestedAwaiter&) = delete;
        ~NestedAwaiter();
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };

    FrameTask() = default;
    FrameTask(FrameTask&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    FrameTask& operator=(FrameTask&& other) noexcept;
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask();

    [[nodiscard]] bool Valid() const { return static_cast<bool>(_handle); }
    NestedAwaiter operator co_await() && { return NestedAwaiter(std::exchange(_handle, {})); }

  private:
    friend class TaskScheduler;
    explicit FrameTask(Handle h) : _handle(h) {}
    Handle Release() { return std::exchange(_handle, {}); }

    Handle _handle;
};

/// Names one started task; copies refer to the same task. Empty when the start was refused.
class TaskHandle {
  public:
    TaskHandle() = default;

    /// True while the task has neither ended nor been stopped.
    [[nodiscard]] bool IsRunning() const;
    /// Stops the task if it still runs; safe on an empty or finished handle.
    void Stop() const;
    [[nodiscard]] std::uint64_t Id() const { return _id; }
    [[nodiscard]] explicit operator bool() const { return IsRunning(); }

    struct Awaiter {
        std::uint64_t id;
        bool await_ready() const;
        void await_suspend(FrameTask::Handle waiting) const;
        void await_resume() const noexcept {}
    };
    /// Waits until the task ends or is stopped (at once when it already has).
    Awaiter operator co_await() const { return Awaiter{_id}; }

  private:
    friend class TaskScheduler;
    explicit TaskHandle(std::uint64_t id) : _id(id) {}

    std::uint64_t _id = 0;
};

/// Suspends until the next frame's task step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle waiting) const;
    void await_resume() const noexcept {}
};

/// Suspends for `seconds` of scaled game time (never ends while the time scale stays 0).
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle waiting) const;
    void await_resume() const noexcept {}
};

/// Suspends for `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle waiting) const;
    void await_resume() const noexcept {}
};

/// Waits for another started task (same as `co_await handle`).
inline TaskHandle::Awaiter WaitTask(const TaskHandle& handle) {
    return handle.operator co_await();
}

}  // namespace engine
