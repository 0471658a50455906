// The coroutine plumbing of frame tasks: nesting, final suspension and the wait awaiters.
#include "engine/core/FrameTask.h"

#include <cassert>

#include "engine/core/TaskScheduler.h"

namespace engine {

// Passes control between nested coroutines and the scheduler. Awaiting a FrameTask gives the child
// its parent's record and makes it the leaf; when it finishes, the leaf moves back to the parent,
// which is resumed by returning its handle, so deep nesting does not grow the stack. An outermost
// task has no continuation: it marks its record finished and control returns to whoever resumed
// it.
std::coroutine_handle<> FrameTask::FinalAwaiter::await_suspend(Handle finished) const noexcept {
    promise_type& promise = finished.promise();
    if (promise.continuation) {
        // A nested task hands control back to the coroutine that awaited it.
        promise.record->leaf = promise.continuation;
        return promise.continuation;
    }
    if (promise.record != nullptr) {
        promise.record->finished = true;
    }
    return std::noop_coroutine();
}

// The awaiter lives in the parent's frame while it waits, so destroying the parent also destroys
// the child and those nested below it.
FrameTask::NestedAwaiter::~NestedAwaiter() {
    if (child) {
        child.destroy();
    }
}

std::coroutine_handle<> FrameTask::NestedAwaiter::await_suspend(Handle parent) noexcept {
    TaskRecord* record = parent.promise().record;
    // Both links must be set before the child runs: its waits read the record, and its final
    // suspension reads the continuation.
    child.promise().record = record;
    child.promise().continuation = parent;
    record->leaf = child;
    return child;
}

void FrameTask::NestedAwaiter::await_resume() {
    if (child && child.promise().exception) {
        std::rethrow_exception(child.promise().exception);
    }
}

FrameTask& FrameTask::operator=(FrameTask&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        // Emptying the other handle leaves one owner, so the frame is destroyed once.
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

FrameTask::~FrameTask() {
    if (_handle) {
        _handle.destroy();
    }
}

bool TaskHandle::IsRunning() const {
    const TaskScheduler* scheduler = TaskScheduler::Current();
    return scheduler != nullptr && _id != 0 && scheduler->IsRunning(_id);
}

void TaskHandle::Stop() const {
    if (TaskScheduler* scheduler = TaskScheduler::Current(); scheduler != nullptr && _id != 0) {
        scheduler->Stop(_id);
    }
}

bool TaskHandle::Awaiter::await_ready() const {
    const TaskScheduler* scheduler = TaskScheduler::Current();
    // An empty handle (id 0), an ended task or no scheduler means no suspension.
    return scheduler == nullptr || id == 0 || !scheduler->IsRunning(id);
}

void TaskHandle::Awaiter::await_suspend(FrameTask::Handle waiting) const {
    TaskRecord* record = waiting.promise().record;
    // Only the leaf may wait, because that is the coroutine the scheduler resumes.
    assert(record != nullptr && record->leaf == waiting);
    record->scheduler->WaitForTask(*record, id);
}

void NextFrame::await_suspend(FrameTask::Handle waiting) const {
    TaskRecord* record = waiting.promise().record;
    assert(record != nullptr && record->leaf == waiting);
    record->scheduler->WaitNextFrame(*record);
}

void WaitSeconds::await_suspend(FrameTask::Handle waiting) const {
    TaskRecord* record = waiting.promise().record;
    assert(record != nullptr && record->leaf == waiting);
    record->scheduler->WaitScaled(*record, seconds);
}

void WaitRealSeconds::await_suspend(FrameTask::Handle waiting) const {
    TaskRecord* record = waiting.promise().record;
    assert(record != nullptr && record->leaf == waiting);
    record->scheduler->WaitReal(*record, seconds);
}

}  // namespace engine
