// The waiting steps of NotiTimeCheck.
#include "game/app/NotiTimeCheck.h"

#include <utility>

#include "engine/core/Clock.h"
#include "engine/scene/ComponentRegistry.h"

// Polls the clock until a stored moment, then calls back once and ends. OnDisable stops the
// polling and nothing here resumes it, so Init must be called again.
MB_REGISTER_COMPONENT(NotiTimeCheck);

void NotiTimeCheck::Init(engine::Ticks remainTime, engine::Action<> callback) {
    _remainTime = remainTime;
    _callback = std::move(callback);
    StopTask(_co);
    _co = StartTask("TimeCheck", TimeCheck());
}

void NotiTimeCheck::OnDisable() {
    StopTask(_co);
}

engine::FrameTask NotiTimeCheck::TimeCheck() {
    for (;;) {
        const engine::TimeSpan span =
            engine::TimeSpan::FromTicks(_remainTime - engine::Clock::Now());
        // The parts of the span, not its totals: 1 h 1 min is polled every second.
        if (span.Days() > 1) {
            // With 2 days 5 hours left this waits a day; then Days() is 1 and the hourly branch
            // takes over.
            co_await engine::WaitSeconds(86400);
        } else if (span.Hours() > 1) {
            co_await engine::WaitSeconds(3600);
        } else if (span.Minutes() > 1) {
            co_await engine::WaitSeconds(60);
        } else if (span.TotalSeconds() > 0) {
            co_await engine::WaitSeconds(1);
        } else {
            _callback();
            co_return;
        }
    }
}
