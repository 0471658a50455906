// Local date and time as 100 ns ticks since 0001-01-01 00:00 local (proleptic Gregorian), the
// calendar arithmetic the game's daily rewards and timers use, and a replaceable time source.
#pragma once

#include <functional>

#include "engine/core/TimeSpan.h"

namespace engine {

/// One local date and time split into calendar parts (month 1..12, day 1..31).
struct DateParts {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    friend bool operator==(const DateParts&, const DateParts&) = default;
};

// Valid ticks run from 0001-01-01 00:00:00 to 9999-12-31 23:59:59.9999999, as in .NET. Every
// call that would leave that range, or that is given impossible parts (month 13, 2023-02-29,
// year 0 or 10000), logs one line and clamps: each part is pulled into its valid range (the day
// after the month, so 2023-02-30 becomes 2023-02-28) and ticks are pulled to the nearest end.
class Clock {
  public:
    using Source = std::function<Ticks()>;

    static constexpr Ticks TicksPerMillisecond = 10'000;
    static constexpr Ticks TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr Ticks TicksPerMinute = TicksPerSecond * 60;
    static constexpr Ticks TicksPerHour = TicksPerMinute * 60;
    static constexpr Ticks TicksPerDay = TicksPerHour * 24;
    static constexpr Ticks MinTicks = 0;
    /// 9999-12-31 23:59:59.9999999.
    static constexpr Ticks MaxTicks = 3'652'059 * TicksPerDay - 1;

    /// Local now from the system clock with its sub-second part, or the injected source's value.
    [[nodiscard]] static Ticks Now();
    /// Today at 00:00 local.
    [[nodiscard]] static Ticks Today();
    /// The coming local midnight: Today() plus one day.
    [[nodiscard]] static Ticks NextMidnight();

    /// Ticks of the given local parts; invalid parts log and are clamped (see above).
    [[nodiscard]] static Ticks FromParts(const DateParts& parts);
    [[nodiscard]] static Ticks FromDate(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0, int millisecond = 0);
    /// Calendar parts of `ticks` (the part below one millisecond is dropped).
    [[nodiscard]] static DateParts ToParts(Ticks ticks);
    /// Day of the week of `ticks`, 0 = Sunday .. 6 = Saturday.
    [[nodiscard]] static int DayOfWeek(Ticks ticks);
    /// Gregorian rule for any year number: every 4th year, except centuries not divisible by 400.
    [[nodiscard]] static bool IsLeapYear(int year);
    /// 28..31; a month outside 1..12 logs and is clamped.
    [[nodiscard]] static int DaysInMonth(int year, int month);
    /// 00:00 of the day that holds `ticks`.
    [[nodiscard]] static Ticks DateOf(Ticks ticks);

    /// `ticks` moved by a possibly fractional amount, rounded to the nearest millisecond
    /// (half away from zero); NaN or infinity logs and returns `ticks` unchanged.
    [[nodiscard]] static Ticks AddDays(Ticks ticks, double days);
    [[nodiscard]] static Ticks AddHours(Ticks ticks, double hours);
    [[nodiscard]] static Ticks AddMinutes(Ticks ticks, double minutes);
    [[nodiscard]] static Ticks AddSeconds(Ticks ticks, double seconds);
    [[nodiscard]] static Ticks AddMilliseconds(Ticks ticks, double milliseconds);
    /// `ticks` moved by an exact span.
    [[nodiscard]] static Ticks Add(Ticks ticks, TimeSpan span);

    /// Replaces where Now() reads from (tests, tools, replays); an empty source means the system
    /// clock. Returns the previous source so a caller can put it back.
    static Source SetSource(Source source);
    /// Back to the system clock.
    static void ResetSource();
};

}  // namespace engine
