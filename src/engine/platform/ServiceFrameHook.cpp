// Arming, running and disarming a service's frame step.
#include "engine/platform/ServiceFrameHook.h"

#include <utility>

namespace engine {

// Queues callbacks and hands them to the current engine's input step, one connection serving both
// the queue and the optional step. RunFrame swaps the queue out before walking it, so an item that
// calls Later fills the next frame's queue, and it disarms once the step wants no more and that
// queue is empty.
ServiceFrameHook::ServiceFrameHook(std::function<bool()> step) : _step(std::move(step)) {}

void ServiceFrameHook::Later(std::function<void()> work) {
    _pending.push_back(std::move(work));
    // The item is queued before arming, so without an engine it runs after any work an earlier
    // Disarm left behind.
    if (!Arm()) {
        auto due = std::exchange(_pending, {});
        for (auto& item : due) {
            item();
        }
    }
}

bool ServiceFrameHook::Arm() {
    if (Armed()) {
        return true;
    }
    if (!Engine::HasCurrent()) {
        return false;
    }
    _hook = Engine::Current().Hooks(FramePhase::Input).Connect([this] { RunFrame(); });
    return true;
}

void ServiceFrameHook::Disarm() {
    _hook.Disconnect();
}

void ServiceFrameHook::RunFrame() {
    auto due = std::exchange(_pending, {});
    for (auto& work : due) {
        work();
    }
    const bool more = _step ? _step() : false;
    if (!more && _pending.empty()) {
        Disarm();
    }
}

}  // namespace engine
