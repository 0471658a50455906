// TimeSpan parts, totals and saturating arithmetic.
#include "engine/core/TimeSpan.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Converts unit counts to ticks, splits a span into signed parts or fractional totals, and does
// arithmetic that stops at the ends of the 64-bit range. Conversions from double share
// TicksFromUnits, and the operators build on SaturatingAdd and SaturatingNegate. A saturated
// result is an ordinary value: apart from the logged warning, nothing marks the span as clipped.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::int64_t TicksFromUnits(double value, std::int64_t ticksPerUnit, const char* what) {
    if (std::isnan(value)) {
        Log::Warning(std::string("TimeSpan::") + what + ": NaN given, using a zero span");
        return 0;
    }
    const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    // 2^63 is exactly representable; anything at or past it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    // The lower test is strict because -2^63 itself fits and is kMin. Infinity passes the NaN test
    // and is caught here, before a cast whose result would be undefined.
    if (ticks >= kLimit || ticks < -kLimit) {
        Log::Warning(std::string("TimeSpan::") + what + ": " + std::to_string(value) +
                     " is past the tick range, saturated");
        return ticks > 0 ? kMax : kMin;
    }
    return static_cast<std::int64_t>(ticks);
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    // The limit is moved to the other side so that the test itself cannot overflow: with a = kMax
    // - 5 and b = 10, a is greater than kMax - 10 and the sum is clipped to kMax.
    if (b > 0 && a > kMax - b) {
        Log::Warning("TimeSpan: sum past the largest span, saturated");
        return kMax;
    }
    if (b < 0 && a < kMin - b) {
        Log::Warning("TimeSpan: sum past the smallest span, saturated");
        return kMin;
    }
    return a + b;
}

std::int64_t SaturatingNegate(std::int64_t a) {
    // The range has one more negative value than positive ones, so -kMin would be kMax + 1.
    if (a == kMin) {
        Log::Warning("TimeSpan: negation of the smallest span, saturated");
        return kMax;
    }
    return -a;
}

}  // namespace

TimeSpan TimeSpan::FromTicks(std::int64_t ticks) {
    return TimeSpan(ticks);
}

TimeSpan TimeSpan::FromDays(double days) {
    return TimeSpan(TicksFromUnits(days, Clock::TicksPerDay, "FromDays"));
}

TimeSpan TimeSpan::FromHours(double hours) {
    return TimeSpan(TicksFromUnits(hours, Clock::TicksPerHour, "FromHours"));
}

TimeSpan TimeSpan::FromMinutes(double minutes) {
    return TimeSpan(TicksFromUnits(minutes, Clock::TicksPerMinute, "FromMinutes"));
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return TimeSpan(TicksFromUnits(seconds, Clock::TicksPerSecond, "FromSeconds"));
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return TimeSpan(TicksFromUnits(milliseconds, Clock::TicksPerMillisecond, "FromMilliseconds"));
}

// Integer division and remainder truncate toward zero, which gives every part the span's sign.
int TimeSpan::Days() const {
    // The whole tick range is under 10.7 million days, so the cast to int loses nothing.
    return static_cast<int>(_ticks / Clock::TicksPerDay);
}
int TimeSpan::Hours() const {
    // The division drops the smaller units and the remainder drops whole days: a span of -90
    // minutes gives -1 here and -30 from Minutes.
    return static_cast<int>(_ticks / Clock::TicksPerHour % 24);
}
int TimeSpan::Minutes() const {
    return static_cast<int>(_ticks / Clock::TicksPerMinute % 60);
}
int TimeSpan::Seconds() const {
    return static_cast<int>(_ticks / Clock::TicksPerSecond % 60);
}
int TimeSpan::Milliseconds() const {
    return static_cast<int>(_ticks / Clock::TicksPerMillisecond % 1000);
}

double TimeSpan::TotalDays() const {
    // Both sides become doubles first, so 36 hours gives 1.5; past 2^53 ticks the conversion may
    // round.
    return static_cast<double>(_ticks) / static_cast<double>(Clock::TicksPerDay);
}
double TimeSpan::TotalHours() const {
    return static_cast<double>(_ticks) / static_cast<double>(Clock::TicksPerHour);
}
double TimeSpan::TotalMinutes() const {
    return static_cast<double>(_ticks) / static_cast<double>(Clock::TicksPerMinute);
}
double TimeSpan::TotalSeconds() const {
    return static_cast<double>(_ticks) / static_cast<double>(Clock::TicksPerSecond);
}
double TimeSpan::TotalMilliseconds() const {
    return static_cast<double>(_ticks) / static_cast<double>(Clock::TicksPerMillisecond);
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
    return TimeSpan(SaturatingAdd(a._ticks, b._ticks));
}

TimeSpan operator-(TimeSpan a, TimeSpan b) {
    if (b._ticks == kMin) {
        // -kMin does not exist; a - kMin is only representable when a is negative.
        if (a._ticks < 0) {
            // Fits exactly: -1 - kMin is kMax, and kMin - kMin is 0.
            return TimeSpan(a._ticks - kMin);
        }
        Log::Warning("TimeSpan: difference past the largest span, saturated");
        return TimeSpan(kMax);
    }
    // Negating b cannot overflow now that kMin has been handled.
    return TimeSpan(SaturatingAdd(a._ticks, -b._ticks));
}

TimeSpan TimeSpan::operator-() const {
    return TimeSpan(SaturatingNegate(_ticks));
}

TimeSpan& TimeSpan::operator+=(TimeSpan other) {
    *this = *this + other;
    return *this;
}

TimeSpan& TimeSpan::operator-=(TimeSpan other) {
    *this = *this - other;
    return *this;
}

}  // namespace engine
