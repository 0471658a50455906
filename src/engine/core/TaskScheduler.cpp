// Starting, resuming and stopping frame tasks (see the header for the rules).
#include "engine/core/TaskScheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Runs coroutine tasks for components, one slice at a time. Start wraps a coroutine in a record,
// lists it by id and on its owner, and resumes it up to its first wait; the awaiters store each
// wait condition in the record through the Wait functions. Tick tests these conditions against the
// shared clock and resumes the tasks that are ready, so time waits end only if the clock advances
// between steps. Finish is the common exit for ended and stopped tasks; it leaves a dead record
// behind until Tick sweeps it out.
TaskScheduler* g_current = nullptr;

// Time waits compare sums of float frame steps; this absorbs their rounding.
constexpr double kTimeEpsilon = 1e-6;

std::string Describe(const TaskRecord& record) {
    std::string text = "frame task '" + record.name + "'";
    if (record.owner != nullptr) {
        text += " on '" + record.owner->GetObject().Path() + "'";
    }
    return text;
}

}  // namespace

TaskScheduler::TaskScheduler(const Time& time) : _time(time) {}

TaskScheduler::~TaskScheduler() {
    for (auto& record : _tasks) {
        if (!record->dead) {
            Finish(*record);
        }
    }
    if (g_current == this) {
        g_current = nullptr;
    }
}

TaskScheduler* TaskScheduler::Current() {
    return g_current;
}

void TaskScheduler::SetCurrent(TaskScheduler* scheduler) {
    g_current = scheduler;
}

TaskHandle TaskScheduler::Start(Component& owner, std::string name, FrameTask task) {
    if (!task.Valid()) {
        Log::Warning("frame task '" + name + "' on '" + owner.GetObject().Path() +
                     "' not started: it holds no coroutine");
        return {};
    }
    if (!owner.GetObject().ActiveInHierarchy()) {
        Log::Warning("frame task '" + name + "' not started: '" + owner.GetObject().Path() +
                     "' is inactive");
        return {};
    }
    if (owner.IsDestroyed()) {
        Log::Warning("frame task '" + name + "' not started: its component on '" +
                     owner.GetObject().Path() + "' is being destroyed");
        return {};
    }
    // The record lives on the heap, so the raw pointers to it in the promise and in _byId stay
    // valid when _tasks grows.
    auto record = std::make_unique<TaskRecord>();
    record->id = _nextId++;
    record->name = std::move(name);
    record->owner = &owner;
    record->scheduler = this;
    record->root = task.Release();
    record->root.promise().record = record.get();
    record->leaf = record->root;
    TaskRecord& started = *record;
    // Registered before the first resume, because the task may stop itself during that run, and
    // Stop finds tasks through _byId.
    _byId.emplace(started.id, &started);
    owner._taskIds.push_back(started.id);
    _tasks.push_back(std::move(record));
    const TaskHandle handle(started.id);
    Resume(started);
    return handle;
}

void TaskScheduler::Stop(std::uint64_t id) {
    auto it = _byId.find(id);
    if (it == _byId.end()) {
        return;
    }
    TaskRecord& record = *it->second;
    // A coroutine cannot be destroyed while it is executing, so only a flag is set; Resume sees it
    // once control comes back and calls Finish.
    if (record.running) {
        record.stopRequested = true;
        return;
    }
    Finish(record);
}

void TaskScheduler::StopNamed(const Component& owner, std::string_view name) {
    // Copy: stopping edits the owner's list.
    const std::vector<std::uint64_t> ids = owner._taskIds;
    for (std::uint64_t id : ids) {
        // Looked up afresh for each id, since destructors run by an earlier Stop can have ended
        // later tasks in the copy.
        auto it = _byId.find(id);
        if (it != _byId.end() && it->second->name == name) {
            Stop(id);
        }
    }
}

void TaskScheduler::StopAll(const Component& owner) {
    const std::vector<std::uint64_t> ids = owner._taskIds;
    for (std::uint64_t id : ids) {
        Stop(id);
    }
}

bool TaskScheduler::IsRunning(std::uint64_t id) const {
    auto it = _byId.find(id);
    return it != _byId.end() && !it->second->stopRequested;
}

bool TaskScheduler::IsRunning(const Component& owner, std::string_view name) const {
    for (std::uint64_t id : owner._taskIds) {
        auto it = _byId.find(id);
        if (it != _byId.end() && !it->second->stopRequested && it->second->name == name) {
            return true;
        }
    }
    return false;
}

void TaskScheduler::Tick() {
    assert(!_ticking && "the task step does not nest");
    _ticking = true;
    // Tasks started during the step are appended and already ran to their first wait.
    const std::size_t count = _tasks.size();
    // Indexed rather than iterated, since a resumed task may call Start and make _tasks
    // reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        TaskRecord& record = *_tasks[i];
        if (!record.dead && !record.running && IsReady(record)) {
            Resume(record);
        }
    }
    _ticking = false;
    // Dead records go only after the loop, so the indexes and the record references used during a
    // resume stay valid.
    std::erase_if(_tasks, [](const std::unique_ptr<TaskRecord>& r) { return r->dead; });
}

bool TaskScheduler::IsReady(const TaskRecord& record) const {
    const bool laterFrame = _time.FrameCount() > record.suspendedFrame;
    switch (record.wait) {
        case TaskWait::None:
            return false;
        case TaskWait::NextFrame:
            return laterFrame;
        case TaskWait::ScaledTime:
            return laterFrame && _time.ScaledTotal() + kTimeEpsilon >= record.until;
        case TaskWait::RealTime:
            return laterFrame && _time.RealTotal() + kTimeEpsilon >= record.until;
        // No frame check here: if task 1 ends at index 0, task 2 waiting for it is resumed at
        // index 1 of the same Tick. An id that is not in _byId counts as ended.
        case TaskWait::Task:
            return !IsRunning(record.waitFor);
    }
    return false;
}

void TaskScheduler::Resume(TaskRecord& record) {
    // Cleared first, because the next wait is set while the coroutine runs. A task left at None is
    // not resumed by Tick.
    record.wait = TaskWait::None;
    record.running = true;
    record.leaf.resume();
    record.running = false;
    if (record.finished) {
        // The exception lives in the root's promise and Describe needs the owner, so both are read
        // before Finish destroys the one and clears the other.
        if (const std::exception_ptr error = record.root.promise().exception) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error(Describe(record) + " ended by an exception: " + e.what());
            } catch (...) {
                Log::Error(Describe(record) + " ended by an unknown exception");
            }
        }
        Finish(record);
    } else if (record.stopRequested) {
        Finish(record);
    }
}

void TaskScheduler::Finish(TaskRecord& record) {
    if (record.dead) {
        return;
    }
    // Mark first: destroying the frames runs destructors that may stop other tasks.
    record.dead = true;
    _byId.erase(record.id);
    if (record.owner != nullptr) {
        std::erase(record.owner->_taskIds, record.id);
        record.owner = nullptr;
    }
    if (record.root) {
        std::exchange(record.root, {}).destroy();
    }
    record.leaf = {};
}

void TaskScheduler::WaitNextFrame(TaskRecord& record) {
    record.wait = TaskWait::NextFrame;
    record.suspendedFrame = _time.FrameCount();
}

void TaskScheduler::WaitScaled(TaskRecord& record, float seconds) {
    record.wait = TaskWait::ScaledTime;
    record.suspendedFrame = _time.FrameCount();
    // A negative or NaN wait becomes 0, because std::max keeps its first argument unless that is
    // less than the second. At a total of 10.0, 0.5 seconds gives 10.5, and a clock summed to
    // 10.4999999 already passes thanks to the epsilon.
    record.until = _time.ScaledTotal() + std::max(0.0, static_cast<double>(seconds));
}

void TaskScheduler::WaitReal(TaskRecord& record, float seconds) {
    record.wait = TaskWait::RealTime;
    record.suspendedFrame = _time.FrameCount();
    record.until = _time.RealTotal() + std::max(0.0, static_cast<double>(seconds));
}

void TaskScheduler::WaitForTask(TaskRecord& record, std::uint64_t id) {
    record.wait = TaskWait::Task;
    record.suspendedFrame = _time.FrameCount();
    record.waitFor = id;
}

}  // namespace engine
