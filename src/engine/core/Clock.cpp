// Calendar conversion between ticks and parts, local now from the system clock, and the
// injected source.
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Turns ticks into calendar parts and back by counting whole days since 0001-01-01, and moves
// ticks by amounts or spans without leaving the valid range. Input that is out of range is first
// clamped with a logged warning, by ValidTicks for ticks and ClampInt for parts, so the calendar
// math below it runs on valid values. Now() reads the injected source when one is set, otherwise
// the system clock, and Today() and NextMidnight() build on it. That source is the state shared
// between calls, and it is read and replaced under one mutex.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
// In both tables entry m - 1 is the number of days before month m, and entry 12 is the length of
// the year. The 13th entry lets December be measured like the other months.
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// 400 years hold 97 leap days: 400 * 365 + 97 = 146'097. A century counted from the start of such
// a cycle has 24, and four years have one.
constexpr std::int64_t kDaysPer400Years = 146'097;
constexpr std::int64_t kDaysPer100Years = 36'524;
constexpr std::int64_t kDaysPer4Years = 1'461;
constexpr std::int64_t kMaxMillis = Clock::MaxTicks / Clock::TicksPerMillisecond;

// A function-local static is built on first use, so the clock also works when called while other
// static objects are still being initialized.
std::mutex& SourceMutex() {
    static std::mutex mutex;
    return mutex;
}

Clock::Source& CurrentSource() {
    static Clock::Source source;
    return source;
}

bool IsLeap(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The month must be 1..12, since it indexes the table. February 2024 gives 60 - 31 = 29.
int MonthLength(int year, int month) {
    const int* table = IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
    return table[month] - table[month - 1];
}

// Parts must already be valid.
Ticks TicksOfValidParts(const DateParts& p) {
    const int y = p.year - 1;
    const int* table = IsLeap(p.year) ? kDaysToMonth366 : kDaysToMonth365;
    // Counts the days of the finished years with their leap days, then the finished months, then
    // the finished days. For 2024-03-01: 2023 * 365 + 505 - 20 + 5 = 738'885, plus 60 for January
    // and February, plus 1 - 1, gives 738'945.
    const std::int64_t days =
        std::int64_t{y} * 365 + y / 4 - y / 100 + y / 400 + table[p.month - 1] + p.day - 1;
    return days * Clock::TicksPerDay + p.hour * Clock::TicksPerHour +
           p.minute * Clock::TicksPerMinute + p.second * Clock::TicksPerSecond +
           p.millisecond * Clock::TicksPerMillisecond;
}

std::string PartsText(const DateParts& p) {
    // Also prints the invalid parts, so each of the seven fields may be a full int of 11
    // characters: 77 plus 6 separators and the terminator still fits.
    char text[128];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second, p.millisecond);
    return text;
}

int ClampInt(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

// Pulls out-of-range ticks to the nearest valid end, logging `what` once.
Ticks ValidTicks(Ticks ticks, const char* what) {
    if (ticks >= Clock::MinTicks && ticks <= Clock::MaxTicks) {
        return ticks;
    }
    const Ticks clamped = ticks < Clock::MinTicks ? Clock::MinTicks : Clock::MaxTicks;
    Log::Warning(std::string("Clock::") + what + ": ticks " + std::to_string(ticks) +
                 " are outside 0001-01-01..9999-12-31, clamped to " + std::to_string(clamped));
    return clamped;
}

// Works in milliseconds, so the part of `ticks` below one millisecond is carried over unchanged.
Ticks AddUnits(Ticks ticks, double value, std::int64_t millisPerUnit, const char* what) {
    ticks = ValidTicks(ticks, what);
    if (!std::isfinite(value)) {
        Log::Warning(std::string("Clock::") + what + ": amount is not a finite number, ignored");
        return ticks;
    }
    // Same rounding as .NET's DateTime.AddDays and friends: to the millisecond, half away from 0.
    const double millis = std::round(value * static_cast<double>(millisPerUnit));
    const Ticks current = ticks / Clock::TicksPerMillisecond;
    // The range is tested as a double because casting a value too large for an integer is
    // undefined. A product that overflowed to infinity is caught here too.
    if (millis > static_cast<double>(kMaxMillis - current) ||
        millis < static_cast<double>(-current - 1)) {
        const Ticks clamped = millis > 0 ? Clock::MaxTicks : Clock::MinTicks;
        Log::Warning(std::string("Clock::") + what + ": " + std::to_string(value) +
                     " moves past 0001-01-01..9999-12-31, clamped");
        return clamped;
    }
    const Ticks moved = ticks + static_cast<Ticks>(millis) * Clock::TicksPerMillisecond;
    // The lower check above lets through a move to just before the start, and this call clamps it.
    // With ticks 5'000 and -1 ms, current is 0, the check passes and moved is -5'000, which
    // becomes 0.
    return ValidTicks(moved, what);
}

}  // namespace

Ticks Clock::Now() {
    Source source;
    {
        // The source is copied under the lock and called after it is released, so a source that
        // itself calls SetSource does not deadlock.
        std::lock_guard lock(SourceMutex());
        source = CurrentSource();
    }
    if (source) {
        return source();
    }
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    // Rounds down rather than towards zero, so the fraction is not negative even for times before
    // 1970.
    const auto whole = floor<seconds>(now);
    // Expressed in units of 1/10'000'000 s, which is one tick: a quarter of a second becomes
    // 2'500'000.
    const auto fraction = duration_cast<duration<Ticks, std::ratio<1, 10'000'000>>>(now - whole);
    const std::time_t seconds = system_clock::to_time_t(whole);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        Log::Error("Clock::Now: localtime_r failed, using 0001-01-01");
        return MinTicks;
    }
    DateParts parts;
    // tm_year counts from 1900 and tm_mon from 0, while DateParts uses the full year and months
    // from 1.
    parts.year = ClampInt(local.tm_year + 1900, 1, 9999);
    parts.month = local.tm_mon + 1;
    parts.day = local.tm_mday;
    parts.hour = local.tm_hour;
    // A leap second (tm_sec 60) is folded into the last second of its minute.
    parts.minute = local.tm_min;
    parts.second = ClampInt(local.tm_sec, 0, 59);
    // The fraction is added after the conversion because DateParts holds nothing finer than a
    // millisecond.
    return TicksOfValidParts(parts) + fraction.count();
}

Ticks Clock::Today() {
    return DateOf(Now());
}

Ticks Clock::NextMidnight() {
    // On 9999-12-31 there is no next midnight in range, so Add logs and returns MaxTicks.
    return Add(Today(), TimeSpan::FromTicks(TicksPerDay));
}

Ticks Clock::FromParts(const DateParts& parts) {
    DateParts valid;
    valid.year = ClampInt(parts.year, 1, 9999);
    valid.month = ClampInt(parts.month, 1, 12);
    // Year and month must be clamped before this line, since MonthLength indexes its table with
    // the month.
    valid.day = ClampInt(parts.day, 1, MonthLength(valid.year, valid.month));
    valid.hour = ClampInt(parts.hour, 0, 23);
    valid.minute = ClampInt(parts.minute, 0, 59);
    valid.second = ClampInt(parts.second, 0, 59);
    valid.millisecond = ClampInt(parts.millisecond, 0, 999);
    if (!(valid == parts)) {
        Log::Warning("Clock::FromParts: invalid date " + PartsText(parts) + ", clamped to " +
                     PartsText(valid));
    }
    return TicksOfValidParts(valid);
}

Ticks Clock::FromDate(int year, int month, int day, int hour, int minute, int second,
                      int millisecond) {
    return FromParts({year, month, day, hour, minute, second, millisecond});
}

DateParts Clock::ToParts(Ticks ticks) {
    ticks = ValidTicks(ticks, "ToParts");
    std::int64_t n = ticks / TicksPerDay;
    // Peels off 400-, 100-, 4- and 1-year blocks. Day 738'945 gives 5 cycles with 8'460 left, 0
    // centuries, 5 four-year blocks with 1'155 left, then 3 years with 60 left: year 2000 + 20 + 3
    // + 1 = 2024.
    const std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    std::int64_t y100 = n / kDaysPer100Years;
    // The last day of a 400-year cycle belongs to its fourth century, not a fifth.
    if (y100 == 4) {
        y100 = 3;
    }
    n -= y100 * kDaysPer100Years;
    const std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    std::int64_t y1 = n / 365;
    // Day 366 of the leap year that ends a four-year block would count as a fifth year. For
    // 0004-12-31, n is 1'460 and 1'460 / 365 is 4; capping at 3 leaves 365, which is December 31.
    if (y1 == 4) {
        y1 = 3;
    }
    n -= y1 * 365;

    DateParts parts;
    parts.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int* table = IsLeap(parts.year) ? kDaysToMonth366 : kDaysToMonth365;
    int month = 1;
    // Ends by month 12 at the latest, because n is less than the year's length in table[12]. With
    // n = 60 in a leap year it stops at month 3, and the day is 60 - 60 + 1 = 1.
    while (n >= table[month]) {
        ++month;
    }
    parts.month = month;
    parts.day = static_cast<int>(n - table[month - 1] + 1);
    const Ticks inDay = ticks % TicksPerDay;
    parts.hour = static_cast<int>(inDay / TicksPerHour);
    parts.minute = static_cast<int>(inDay / TicksPerMinute % 60);
    parts.second = static_cast<int>(inDay / TicksPerSecond % 60);
    parts.millisecond = static_cast<int>(inDay / TicksPerMillisecond % 1000);
    return parts;
}

// Day 0 must yield 1 for Monday, hence the added 1. For 2024-03-01, 738'946 % 7 is 5, a Friday.
int Clock::DayOfWeek(Ticks ticks) {
    ticks = ValidTicks(ticks, "DayOfWeek");
    // 0001-01-01 was a Monday.
    return static_cast<int>((ticks / TicksPerDay + 1) % 7);
}

bool Clock::IsLeapYear(int year) {
    return IsLeap(year);
}

// The year is not clamped, since the leap rule works for any number.
int Clock::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) {
        const int clamped = ClampInt(month, 1, 12);
        Log::Warning("Clock::DaysInMonth: month " + std::to_string(month) + " of year " +
                     std::to_string(year) + " is outside 1..12, using " + std::to_string(clamped));
        month = clamped;
    }
    return MonthLength(year, month);
}

Ticks Clock::DateOf(Ticks ticks) {
    ticks = ValidTicks(ticks, "DateOf");
    return ticks - ticks % TicksPerDay;
}

Ticks Clock::AddDays(Ticks ticks, double days) {
    // The unit is passed as milliseconds per day, 86'400'000, so half a day moves by 43'200'000
    // ms.
    return AddUnits(ticks, days, TicksPerDay / TicksPerMillisecond, "AddDays");
}

Ticks Clock::AddHours(Ticks ticks, double hours) {
    return AddUnits(ticks, hours, TicksPerHour / TicksPerMillisecond, "AddHours");
}

Ticks Clock::AddMinutes(Ticks ticks, double minutes) {
    return AddUnits(ticks, minutes, TicksPerMinute / TicksPerMillisecond, "AddMinutes");
}

Ticks Clock::AddSeconds(Ticks ticks, double seconds) {
    return AddUnits(ticks, seconds, TicksPerSecond / TicksPerMillisecond, "AddSeconds");
}

Ticks Clock::AddMilliseconds(Ticks ticks, double milliseconds) {
    return AddUnits(ticks, milliseconds, 1, "AddMilliseconds");
}

Ticks Clock::Add(Ticks ticks, TimeSpan span) {
    // Must come before the range check: with ticks in range, neither subtraction there can
    // overflow.
    ticks = ValidTicks(ticks, "Add");
    const std::int64_t delta = span.Ticks();
    // Both checks are written so that nothing overflows while checking.
    if ((delta > 0 && delta > MaxTicks - ticks) || (delta < 0 && delta < MinTicks - ticks)) {
        const Ticks clamped = delta > 0 ? MaxTicks : MinTicks;
        Log::Warning("Clock::Add: a span of " + std::to_string(delta) +
                     " ticks moves past 0001-01-01..9999-12-31, clamped");
        return clamped;
    }
    return ticks + delta;
}

Clock::Source Clock::SetSource(Source source) {
    std::lock_guard lock(SourceMutex());
    // The old source is moved out and its slot refilled under the same lock, so Now() cannot copy
    // the moved-from value in between.
    Source previous = std::move(CurrentSource());
    CurrentSource() = std::move(source);
    return previous;
}

void Clock::ResetSource() {
    // A null source is an empty function, which makes Now() fall through to the system clock.
    SetSource(nullptr);
}

}  // namespace engine
