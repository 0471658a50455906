// Polling and awaiting an HTTPS call from the main thread.
#include "engine/platform/HttpsCall.h"

namespace engine {

// Gives the main thread its side of a call whose state is shared with the worker. Waiting
// re-checks `done` once per frame, and its acquire load makes the response written before it
// visible. Cancelling only raises a flag; the worker still ends the call.
FrameTask HttpsCallState::WaitUntilDone(std::shared_ptr<const HttpsCallState> self) const {
    (void)self;
    while (!done.load(std::memory_order_acquire)) {
        co_await NextFrame();
    }
}

HttpsCall::HttpsCall(HttpsError error, std::string message)
    : _state(std::make_shared<HttpsCallState>()) {
    _state->response.error = error;
    _state->response.message = std::move(message);
    _state->done.store(true, std::memory_order_release);
}

HttpsCall& HttpsCall::operator=(HttpsCall&& other) noexcept {
    if (this != &other) {
        // The request being replaced loses its owner here, so it is cancelled first; the
        // self-check keeps a self-assignment from cancelling.
        Cancel();
        _state = std::move(other._state);
    }
    return *this;
}

HttpsCall::~HttpsCall() {
    Cancel();
}

const HttpsResponse& HttpsCall::Response() const {
    static const HttpsResponse kMovedFrom{HttpsError::Cancelled, 0, {}, "the call was moved"};
    return _state ? _state->response : kMovedFrom;
}

bool HttpsCall::Done() const {
    // A moved-from call counts as done, so a polling loop on it ends.
    return !_state || _state->done.load(std::memory_order_acquire);
}

void HttpsCall::Cancel() {
    if (_state && !_state->done.load(std::memory_order_acquire)) {
        _state->cancelled.store(true, std::memory_order_release);
    }
}

FrameTask HttpsCall::Wait() const {
    if (!_state) {  // moved from: nothing to wait for
        auto finished = std::make_shared<HttpsCallState>();
        finished->done.store(true, std::memory_order_release);
        return finished->WaitUntilDone(finished);
    }
    return _state->WaitUntilDone(_state);
}

}  // namespace engine
