// Arming, running and disarming a service's frame step.
#include "engine/platform/ServiceFrameHook.h"

#include <utility>

namespace engine {

ServiceFrameHook::ServiceFrameHook(std::function<bool()> step) : _step(std::move(step)) {}

ServiceFrameHook::~ServiceFrameHook() {
    Disarm();
}

void ServiceFrameHook::Later(std::function<void()> work) {
    _pending.push_back(std::move(work));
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
    _hookId = 0;
    if (!Engine::HasCurrent()) {
        return false;
    }
    auto alive = std::make_shared<const char>('\0');
    _alive = alive;
    _hookId = Engine::Current().AddHook(FramePhase::Input, [this, alive] { RunFrame(); });
    return true;
}

void ServiceFrameHook::Disarm() {
    if (Armed() && Engine::HasCurrent()) {
        Engine::Current().RemoveHook(_hookId);
    }
    _hookId = 0;
    _alive.reset();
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
