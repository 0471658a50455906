// The frame step of a local service provider: delivers its deferred callbacks and runs its own
// per-frame work, only while it has some, and never outlives the engine it was added to.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// Design: the hook is added to the current engine when there is work and removes itself when
// there is none left. Deferred work runs in the next frame's input step, never inside the call
// that queued it, as a platform service's callbacks do; work queued while it runs waits for the
// frame after. A shared token travels inside the engine's copy of the hook, so when that engine
// is destroyed first the token expires and this object knows its hook is gone (and that
// Engine::Current() may now be another engine, or none). Main thread only.
class ServiceFrameHook {
  public:
    /// `step` (optional) runs once per frame while armed, after the deferred work; it returns
    /// true while it has more to do.
    explicit ServiceFrameHook(std::function<bool()> step = {});
    ~ServiceFrameHook();
    ServiceFrameHook(const ServiceFrameHook&) = delete;
    ServiceFrameHook& operator=(const ServiceFrameHook&) = delete;

    /// Runs `work` in the next frame's input step; at once when no engine runs (there is no
    /// frame to wait for, and a callback that never comes would be worse).
    void Later(std::function<void()> work);
    /// Makes sure the step runs from the next frame on; false when no engine runs.
    bool Arm();
    /// Removes the step; deferred work stays queued for the next Arm.
    void Disarm();
    [[nodiscard]] bool Armed() const { return _hookId != 0 && !_alive.expired(); }

  private:
    void RunFrame();

    std::function<bool()> _step;
    std::vector<std::function<void()>> _pending;
    std::uint64_t _hookId = 0;
    std::weak_ptr<const void> _alive;
};

}  // namespace engine
