// A signed length of time in 100 ns ticks, with the parts and totals the game shows and compares.
#pragma once

#include <compare>
#include <cstdint>

namespace engine {

/// Local date and time, or a length of time, in 100 ns units.
using Ticks = std::int64_t;

class TimeSpan {
  public:
    constexpr TimeSpan() = default;

    /// A span of exactly `ticks` 100 ns units.
    [[nodiscard]] static TimeSpan FromTicks(std::int64_t ticks);
    /// Spans from a count of days/hours/minutes/seconds/milliseconds, rounded to the nearest tick;
    /// NaN logs and gives zero, values past the tick range log and saturate.
    [[nodiscard]] static TimeSpan FromDays(double days);
    [[nodiscard]] static TimeSpan FromHours(double hours);
    [[nodiscard]] static TimeSpan FromMinutes(double minutes);
    [[nodiscard]] static TimeSpan FromSeconds(double seconds);
    [[nodiscard]] static TimeSpan FromMilliseconds(double milliseconds);

    /// The whole span in 100 ns ticks.
    [[nodiscard]] std::int64_t Ticks() const { return _ticks; }

    /// Whole days of the span (negative for a negative span).
    [[nodiscard]] int Days() const;
    /// Hours part, -23..23, same sign as the span.
    [[nodiscard]] int Hours() const;
    /// Minutes part, -59..59, same sign as the span.
    [[nodiscard]] int Minutes() const;
    /// Seconds part, -59..59, same sign as the span.
    [[nodiscard]] int Seconds() const;
    /// Milliseconds part, -999..999, same sign as the span.
    [[nodiscard]] int Milliseconds() const;

    /// The whole span expressed in days/hours/minutes/seconds/milliseconds, fractions kept.
    [[nodiscard]] double TotalDays() const;
    [[nodiscard]] double TotalHours() const;
    [[nodiscard]] double TotalMinutes() const;
    [[nodiscard]] double TotalSeconds() const;
    [[nodiscard]] double TotalMilliseconds() const;

    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

    /// Sums and differences saturate at the tick range (and log) instead of overflowing.
    friend TimeSpan operator+(TimeSpan a, TimeSpan b);
    friend TimeSpan operator-(TimeSpan a, TimeSpan b);
    TimeSpan operator-() const;
    TimeSpan& operator+=(TimeSpan other);
    TimeSpan& operator-=(TimeSpan other);

  private:
    explicit constexpr TimeSpan(std::int64_t ticks) : _ticks(ticks) {}

    std::int64_t _ticks = 0;
};

}  // namespace engine
