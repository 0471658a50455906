// Waits cheaply for a stored moment and then calls back (the world screen lights its daily-gift
// marker with it). Waits shrink from a day to a second as the moment nears.
#pragma once

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/TimeSpan.h"

class NotiTimeCheck : public engine::Component {
  public:
    /// Remembers the moment and the callback and restarts the "TimeCheck" task, which calls
    /// back at once when the moment has passed. Nothing starts while the object is inactive.
    void Init(engine::Ticks remainTime, engine::Action<> callback);
    /// Frame task: waits in steps of a day, an hour, a minute or a second (scaled game time)
    /// until the moment, then calls back and ends.
    engine::FrameTask TimeCheck();

  protected:
    void OnDisable() override;

  private:
    engine::Ticks _remainTime = 0;
    engine::Action<> _callback;
    engine::TaskHandle _co;
};
