// The wait the observable values share: a frame task that ends in the first frame after the
// value's next assignment.
#pragma once

#include <functional>

#include "engine/core/FrameTask.h"

class SetWaiter {
  public:
    /// Calls `action` (when given), then ends in the first frame after the next Done(). The task
    /// refers to this object: whoever starts it stops it before this object goes away.
    engine::FrameTask Wait(std::function<void()> action) {
        _waiting = true;
        if (action) {
            action();
        }
        while (_waiting) {
            co_await engine::NextFrame();
        }
    }
    /// The value was assigned: a pending wait ends.
    void Done() { _waiting = false; }

  private:
    bool _waiting = false;
};
