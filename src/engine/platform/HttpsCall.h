// One HTTPS request in flight, as seen from the main thread: poll it, or co_await it from a
// frame task, which resumes in the frame loop once the answer is there.
#pragma once

#include <atomic>
#include <memory>

#include "engine/core/FrameTask.h"
#include "engine/platform/HttpsResponse.h"

namespace engine {

/// Shared by the main thread and the request's worker. The worker writes `response` and then
/// sets `done` (release); the main thread reads `response` only after seeing `done` (acquire).
struct HttpsCallState {
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    HttpsResponse response;

    /// Frame task that ends in the first task step after `done`. `self` is this state, kept
    /// alive for as long as the task's frame exists. (A member, not a free function: clang 14
    /// cannot build free coroutines under -fsanitize=function, which the fuzz build uses.)
    [[nodiscard]] FrameTask WaitUntilDone(std::shared_ptr<const HttpsCallState> self) const;
};

class HttpsCall {
  public:
    /// A call that never started: done at once with `error`.
    explicit HttpsCall(HttpsError error, std::string message = {});
    explicit HttpsCall(std::shared_ptr<HttpsCallState> state) : _state(std::move(state)) {}
    HttpsCall(HttpsCall&&) noexcept = default;
    HttpsCall& operator=(HttpsCall&& other) noexcept;
    HttpsCall(const HttpsCall&) = delete;
    HttpsCall& operator=(const HttpsCall&) = delete;
    /// Cancels the request when it is still running: whoever waited has gone away.
    ~HttpsCall();

    /// True once the answer (or the failure) is there. Never blocks.
    [[nodiscard]] bool Done() const;
    /// How the request ended; only meaningful once Done().
    [[nodiscard]] const HttpsResponse& Response() const;
    /// Asks the worker to give up; the call then ends with HttpsError::Cancelled.
    void Cancel();

    /// A frame task that ends in the first frame's task step after the call is done. If the
    /// awaiting task is stopped first (its component went away), it is never resumed and the
    /// request is cancelled when the call is destroyed with the task's frame.
    [[nodiscard]] FrameTask Wait() const;
    /// `co_await call` is `co_await call.Wait()`.
    FrameTask::NestedAwaiter operator co_await() const { return Wait().operator co_await(); }

  private:
    std::shared_ptr<HttpsCallState> _state;
};

}  // namespace engine
