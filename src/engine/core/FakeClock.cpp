// FakeClock installation, restore and moves.
#include "engine/core/FakeClock.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Replaces the source that Clock reads with a callback that captures this object, and puts the
// earlier source back on destruction, so nested instances must end in reverse order of creation.
// Jumps are range-checked here, while relative moves leave that to Clock.
Ticks Checked(Ticks ticks, const char* what) {
    if (ticks >= Clock::MinTicks && ticks <= Clock::MaxTicks) {
        return ticks;
    }
    const Ticks clamped = ticks < Clock::MinTicks ? Clock::MinTicks : Clock::MaxTicks;
    Log::Warning(std::string("FakeClock::") + what + ": ticks " + std::to_string(ticks) +
                 " are outside 0001-01-01..9999-12-31, clamped");
    return clamped;
}

}  // namespace

FakeClock::FakeClock(Ticks start) : _now(Checked(start, "FakeClock")) {
    // _now already holds its start value here, so the source can be read once installed.
    _previous = Clock::SetSource([this] { return _now.load(); });
}

FakeClock::~FakeClock() {
    Clock::SetSource(std::move(_previous));
}

void FakeClock::Set(Ticks ticks) {
    _now.store(Checked(ticks, "Set"));
}

void FakeClock::Advance(TimeSpan span) {
    _now.store(Clock::Add(_now.load(), span));
}

void FakeClock::AdvanceSeconds(double seconds) {
    _now.store(Clock::AddSeconds(_now.load(), seconds));
}

}  // namespace engine
