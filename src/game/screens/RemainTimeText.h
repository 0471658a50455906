// A countdown on a text: each frame it shows the time left until a moment in the two largest
// units ("01H 30M"), and once the moment is reached it runs its callback and stops.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/TimeSpan.h"

namespace engine {
class Text;
}  // namespace engine

class RemainTimeText : public engine::Component {
  public:
    /// The text on this object (taken by Init).
    engine::Text* text_time = nullptr;

    /// Counts down to `remainTime` (local-clock ticks) and runs `callback` once when it is
    /// reached; a countdown already running is replaced. Set on a hidden object, it starts
    /// when the object is shown; hiding the object stops it.
    void Init(std::int64_t remainTime, engine::Action<> callback);
    /// The text of a span: "{days}D {hours}H", "{hours}H {minutes}M", "{minutes}M {seconds}S"
    /// or "{seconds}S", every number two digits; a span of zero or less reads "00S".
    [[nodiscard]] static std::string TimeText(engine::TimeSpan span);

    [[nodiscard]] std::int64_t Target() const { return _remainTime; }
    [[nodiscard]] bool IsCounting() const { return _co.IsRunning(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Begin();
    engine::FrameTask TimeCheck();

    std::int64_t _remainTime = 0;
    engine::Action<> _callback;
    engine::TaskHandle _co;
    bool _pending = false;  // set while the object is hidden; starts on the next showing
};
