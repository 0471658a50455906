// A settable clock for tests and tools: while it lives, Clock::Now() reads its time.
#pragma once

#include <atomic>

#include "engine/core/Clock.h"

namespace engine {

class FakeClock {
  public:
    /// Installs itself as the clock's source, starting at `start` ticks.
    explicit FakeClock(Ticks start);
    /// Puts back the source that was installed before this one.
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    /// Jumps to `ticks` (clamped to the valid tick range, with a log line, like Clock).
    void Set(Ticks ticks);
    /// Moves by an exact span (saturating at the valid tick range).
    void Advance(TimeSpan span);
    /// Moves by a number of seconds, rounded to the millisecond like Clock::AddSeconds.
    void AdvanceSeconds(double seconds);
    /// The fake time now.
    [[nodiscard]] Ticks Now() const { return _now.load(); }

  private:
    std::atomic<Ticks> _now;
    Clock::Source _previous;
};

}  // namespace engine
