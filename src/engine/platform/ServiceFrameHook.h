// The frame step of a local service provider: delivers its deferred callbacks and runs its own
// per-frame work, only while it has some, and never outlives the engine it was added to.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"

namespace engine {

// Design: the hook is connected to the current engine's input step when there is work and
// disconnects itself when there is none left. Deferred work runs in the next frame's input
// step, never inside the call that queued it, as a platform service's callbacks do; work queued
// while it runs waits for the frame after. The connection is scoped: when the engine is
// destroyed first it simply ends, so this object knows its hook is gone and never reaches into
// another engine that runs later. Main thread only.
class ServiceFrameHook {
  public:
    /// `step` (optional) runs once per frame while armed, after the deferred work; it returns
    /// true while it has more to do.
    explicit ServiceFrameHook(std::function<bool()> step = {});
    ~ServiceFrameHook() = default;
    ServiceFrameHook(const ServiceFrameHook&) = delete;
    ServiceFrameHook& operator=(const ServiceFrameHook&) = delete;

    /// Runs `work` in the next frame's input step; at once when no engine runs (there is no
    /// frame to wait for, and a callback that never comes would be worse).
    void Later(std::function<void()> work);
    /// Makes sure the step runs from the next frame on; false when no engine runs.
    bool Arm();
    /// Removes the step; deferred work stays queued for the next Arm.
    void Disarm();
    [[nodiscard]] bool Armed() const { return _hook.Connected(); }

  private:
    void RunFrame();

    std::function<bool()> _step;
    std::vector<std::function<void()>> _pending;
    ScopedConnection _hook;
};

}  // namespace engine
