// Calendar conversion, arithmetic and clamping of Clock, and the real local now.
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/core/FakeClock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Prints whole milliseconds only, so ticks below a millisecond don't show, and tests that depend
// on them compare raw ticks instead. The widths are minimums, so invalid parts stay readable too:
// an hour of -1 prints as "-1" and year 10000 keeps its five digits.
std::string Text(const DateParts& p) {
    char text[128];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second, p.millisecond);
    return text;
}

TEST(ClockTest, KnownTicks) {
    ScopedLogCapture log;
    EXPECT_EQ(Clock::FromDate(1, 1, 1), 0);
    EXPECT_EQ(Clock::FromDate(2000, 1, 1), 630822816000000000);
    EXPECT_EQ(Clock::FromDate(1970, 1, 1), 621355968000000000);
    // A millisecond is 10,000 ticks, so adding 9999 to the last millisecond of year 9999 reaches
    // the last valid tick.
    EXPECT_EQ(Clock::FromDate(9999, 12, 31, 23, 59, 59, 999) + 9999, Clock::MaxTicks);
    EXPECT_EQ(Clock::FromDate(2024, 2, 29, 13, 45, 10, 250) - Clock::FromDate(2024, 2, 29),
              13 * Clock::TicksPerHour + 45 * Clock::TicksPerMinute + 10 * Clock::TicksPerSecond +
                  250 * Clock::TicksPerMillisecond);
    // Valid dates must not log, the two ends of the range included.
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST(ClockTest, PartsRoundTrip) {
    // The cases sit at the edges of the leap rules: the last day of leap years, 29 February in
    // years divisible by 400, and the end of February in 100 and 1900, which have no leap day.
    const DateParts cases[] = {
        {1, 1, 1, 0, 0, 0, 0},         {1, 12, 31, 23, 59, 59, 999},
        {4, 2, 29, 12, 0, 0, 0},       {100, 2, 28, 1, 2, 3, 4},
        {400, 12, 31, 0, 0, 0, 0},     {1600, 2, 29, 6, 30, 0, 500},
        {1900, 3, 1, 0, 0, 0, 0},      {2000, 2, 29, 23, 59, 59, 999},
        {2023, 12, 31, 23, 59, 59, 0}, {2024, 2, 29, 13, 45, 10, 250},
        {2100, 12, 31, 18, 0, 0, 1},   {9999, 12, 31, 23, 59, 59, 999},
    };
    for (const DateParts& parts : cases) {
        EXPECT_EQ(Text(Clock::ToParts(Clock::FromParts(parts))), Text(parts));
    }
}

// Walks every day of the calendar by simple counting and checks both conversions against it,
// so the cycle arithmetic of ToParts and FromParts is checked against something independent.
TEST(ClockTest, EveryDayFromYear1ToYear9999) {
    // The date is counted up by hand while the ticks grow by whole days. Month lengths come from
    // DaysInMonth, which LeapYearsAndMonthLengths checks against fixed values.
    DateParts expected{1, 1, 1, 0, 0, 0, 0};
    Ticks ticks = 0;
    int failures = 0;
    while (true) {
        const DateParts got = Clock::ToParts(ticks);
        if (!(got == expected) || Clock::FromParts(expected) != ticks) {
            ADD_FAILURE() << "day " << ticks / Clock::TicksPerDay << ": expected " << Text(expected)
                          << ", ToParts gave " << Text(got);
            // Gives up at the sixth mismatch, since one wrong cycle could otherwise report
            // millions of days.
            if (++failures > 5) {
                return;
            }
        }
        // Leaves before stepping on, so the date never reaches year 10000 and ticks stays at the
        // start of the last day, which the check after the loop relies on.
        if (expected.year == 9999 && expected.month == 12 && expected.day == 31) {
            break;
        }
        ticks += Clock::TicksPerDay;
        // Day and month carry in turn: after 2023-12-31 the day becomes 32 and resets to 1, the
        // month becomes 13 and resets to 1, and the year becomes 2024.
        if (++expected.day > Clock::DaysInMonth(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
    EXPECT_EQ(ticks + Clock::TicksPerDay - 1, Clock::MaxTicks);
}

// Century years are leap years only when divisible by 400, hence 1600 and 2000 but not 1900 or
// 2100.
TEST(ClockTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(Clock::IsLeapYear(2024));
    EXPECT_TRUE(Clock::IsLeapYear(2000));
    EXPECT_TRUE(Clock::IsLeapYear(1600));
    EXPECT_FALSE(Clock::IsLeapYear(2023));
    EXPECT_FALSE(Clock::IsLeapYear(1900));
    EXPECT_FALSE(Clock::IsLeapYear(2100));
    EXPECT_EQ(Clock::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(Clock::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(Clock::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(Clock::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(Clock::DaysInMonth(2023, 12), 31);
}

// Days are numbered from Sunday as 0 to Saturday as 6. Tick 0 is a Monday, so the result equals
// (days since tick 0 + 1) % 7: 2000-01-01 is day 730119, and 730120 % 7 is 6.
TEST(ClockTest, DayOfWeek) {
    EXPECT_EQ(Clock::DayOfWeek(0), 1);                            // Monday
    EXPECT_EQ(Clock::DayOfWeek(Clock::FromDate(1970, 1, 1)), 4);  // Thursday
    EXPECT_EQ(Clock::DayOfWeek(Clock::FromDate(2000, 1, 1)), 6);  // Saturday
    EXPECT_EQ(Clock::DayOfWeek(Clock::FromDate(2024, 2, 29, 23, 59)), 4);
    EXPECT_EQ(Clock::DayOfWeek(Clock::FromDate(2024, 3, 3)), 0);  // Sunday
    EXPECT_EQ(Clock::DayOfWeek(Clock::MaxTicks), 5);              // 9999-12-31, a Friday
}

// The last tick of a day must still fall on that day, and a time already at midnight must come
// back unchanged.
TEST(ClockTest, DateOfDropsTheTimeOfDay) {
    EXPECT_EQ(Clock::DateOf(Clock::FromDate(2024, 2, 29, 23, 59, 59, 999) + 9999),
              Clock::FromDate(2024, 2, 29));
    EXPECT_EQ(Clock::DateOf(Clock::FromDate(2024, 3, 1)), Clock::FromDate(2024, 3, 1));
}

// Parts handed to FromParts and the valid date they must turn into.
struct InvalidCase {
    DateParts given;
    DateParts clamped;
};

// Each field is clamped on its own and nothing carries over: 2024-04-31 24:60:60.1000 becomes
// 2024-04-30 23:59:59.999, not a time in May. The day limit depends on the year and month, so 30
// February gives 28 in 2023 and 29 in 2024.
TEST(ClockTest, InvalidPartsLogAndClamp) {
    const InvalidCase cases[] = {
        {{2023, 2, 29, 0, 0, 0, 0}, {2023, 2, 28, 0, 0, 0, 0}},
        {{2023, 2, 30, 0, 0, 0, 0}, {2023, 2, 28, 0, 0, 0, 0}},
        {{2024, 2, 30, 0, 0, 0, 0}, {2024, 2, 29, 0, 0, 0, 0}},
        {{2024, 13, 5, 0, 0, 0, 0}, {2024, 12, 5, 0, 0, 0, 0}},
        {{2024, 0, 0, 0, 0, 0, 0}, {2024, 1, 1, 0, 0, 0, 0}},
        {{0, 6, 1, 0, 0, 0, 0}, {1, 6, 1, 0, 0, 0, 0}},
        {{10000, 1, 1, 0, 0, 0, 0}, {9999, 1, 1, 0, 0, 0, 0}},
        {{2024, 4, 31, 24, 60, 60, 1000}, {2024, 4, 30, 23, 59, 59, 999}},
        {{2024, 4, 1, -1, -1, -1, -1}, {2024, 4, 1, 0, 0, 0, 0}},
    };
    for (const InvalidCase& c : cases) {
        // A new capture for each case makes the count below belong to that case alone. One call
        // logs one line however many fields are wrong; the case with 24:60:60.1000 has five.
        ScopedLogCapture log;
        const Ticks ticks = Clock::FromParts(c.given);
        EXPECT_EQ(Text(Clock::ToParts(ticks)), Text(c.clamped)) << Text(c.given);
        ASSERT_EQ(log.Lines().size(), 1u) << Text(c.given);
        // The message must show the parts as given, before clamping, in the same layout as Text.
        EXPECT_TRUE(log.Contains(Text(c.given))) << log.Text();
    }
    ScopedLogCapture log;
    EXPECT_EQ(Clock::FromDate(2024, 2, 29), Clock::FromDate(2024, 2, 28) + Clock::TicksPerDay);
    EXPECT_TRUE(log.Lines().empty()) << "2024-02-29 exists: " << log.Text();
}

TEST(ClockTest, OutOfRangeTicksAndMonthsLogAndClamp) {
    ScopedLogCapture log;
    EXPECT_EQ(Text(Clock::ToParts(-1)), Text({1, 1, 1, 0, 0, 0, 0}));
    // MaxTicks is well below the 64-bit limit, so adding one gives an out-of-range time without
    // overflowing.
    EXPECT_EQ(Text(Clock::ToParts(Clock::MaxTicks + 1)), Text({9999, 12, 31, 23, 59, 59, 999}));
    EXPECT_EQ(Clock::DaysInMonth(2023, 13), 31);
    EXPECT_EQ(Clock::DaysInMonth(2023, 0), 31);
    // One line for each of the four bad calls above.
    EXPECT_EQ(log.Lines().size(), 4u) << log.Text();
    EXPECT_TRUE(log.Contains("month 13")) << log.Text();
}

// The operation is a plain function pointer, which only a lambda without captures converts to, so
// each case writes its amount inside the lambda.
struct AddCase {
    const char* name;
    Ticks start;
    Ticks (*add)(Ticks);
    Ticks expected;
};

// Fractional amounts round to whole milliseconds, with halves going away from zero: 0.5 ms adds 1,
// -0.5 ms takes 1 away, and 0.0004 s is 0.4 ms and adds nothing. Adding a TimeSpan keeps single
// ticks.
TEST(ClockTest, ArithmeticAcrossMonthYearAndLeapDay) {
    const AddCase cases[] = {
        {"leap day", Clock::FromDate(2024, 2, 28), [](Ticks t) { return Clock::AddDays(t, 1); },
         Clock::FromDate(2024, 2, 29)},
        {"past leap day", Clock::FromDate(2024, 2, 28),
         [](Ticks t) { return Clock::AddDays(t, 2); }, Clock::FromDate(2024, 3, 1)},
        {"no leap day", Clock::FromDate(2023, 2, 28), [](Ticks t) { return Clock::AddDays(t, 1); },
         Clock::FromDate(2023, 3, 1)},
        {"year end", Clock::FromDate(2023, 12, 31, 23, 59, 59),
         [](Ticks t) { return Clock::AddSeconds(t, 1); }, Clock::FromDate(2024, 1, 1)},
        {"month end backwards", Clock::FromDate(2024, 3, 1),
         [](Ticks t) { return Clock::AddHours(t, -1); }, Clock::FromDate(2024, 2, 29, 23)},
        {"minutes over a day", Clock::FromDate(2024, 1, 31, 23, 30),
         [](Ticks t) { return Clock::AddMinutes(t, 45); }, Clock::FromDate(2024, 2, 1, 0, 15)},
        {"half day", Clock::FromDate(2024, 1, 1), [](Ticks t) { return Clock::AddDays(t, 0.5); },
         Clock::FromDate(2024, 1, 1, 12)},
        {"a year of days", Clock::FromDate(2024, 1, 1),
         [](Ticks t) { return Clock::AddDays(t, 366); }, Clock::FromDate(2025, 1, 1)},
        {"half millisecond rounds up", Clock::FromDate(2024, 1, 1),
         [](Ticks t) { return Clock::AddMilliseconds(t, 0.5); },
         Clock::FromDate(2024, 1, 1, 0, 0, 0, 1)},
        {"minus half millisecond rounds away", Clock::FromDate(2024, 1, 1),
         [](Ticks t) { return Clock::AddMilliseconds(t, -0.5); },
         Clock::FromDate(2023, 12, 31, 23, 59, 59, 999)},
        {"below half millisecond", Clock::FromDate(2024, 1, 1),
         [](Ticks t) { return Clock::AddSeconds(t, 0.0004); }, Clock::FromDate(2024, 1, 1)},
        {"one tick span", Clock::FromDate(2024, 1, 1),
         [](Ticks t) { return Clock::Add(t, TimeSpan::FromTicks(1)); },
         Clock::FromDate(2024, 1, 1) + 1},
        {"span across a year", Clock::FromDate(2023, 12, 31, 22),
         [](Ticks t) { return Clock::Add(t, TimeSpan::FromHours(3)); },
         Clock::FromDate(2024, 1, 1, 1)},
    };
    for (const AddCase& c : cases) {
        ScopedLogCapture log;
        EXPECT_EQ(Text(Clock::ToParts(c.add(c.start))), Text(Clock::ToParts(c.expected))) << c.name;
        // The text comparison gives a readable failure, but only this one can see the single tick
        // added by the "one tick span" case.
        EXPECT_EQ(c.add(c.start), c.expected) << c.name;
        EXPECT_TRUE(log.Lines().empty()) << c.name << ": " << log.Text();
    }
}

// Covers amounts no tick count can hold, such as 1e300 hours, and INT64_MIN, which has no positive
// counterpart in 64 bits. NaN has no direction to clamp towards, so the start time comes back,
// still with a log line.
TEST(ClockTest, ArithmeticPastTheRangeLogsAndClamps) {
    const AddCase cases[] = {
        {"days past the end", Clock::MaxTicks - 5, [](Ticks t) { return Clock::AddDays(t, 1); },
         Clock::MaxTicks},
        {"days before the start", 5, [](Ticks t) { return Clock::AddDays(t, -1); }, 0},
        {"huge hours", 0, [](Ticks t) { return Clock::AddHours(t, 1e300); }, Clock::MaxTicks},
        {"span past the end", Clock::MaxTicks,
         [](Ticks t) { return Clock::Add(t, TimeSpan::FromTicks(1)); }, Clock::MaxTicks},
        {"span before the start", 0,
         [](Ticks t) { return Clock::Add(t, TimeSpan::FromTicks(INT64_MIN)); }, 0},
        {"NaN leaves the time", 77, [](Ticks t) { return Clock::AddSeconds(t, std::nan("")); }, 77},
    };
    for (const AddCase& c : cases) {
        ScopedLogCapture log;
        // The operation runs just once per case because each call logs; a second call would break
        // the count below.
        EXPECT_EQ(c.add(c.start), c.expected) << c.name;
        EXPECT_EQ(log.Lines().size(), 1u) << c.name << ": " << log.Text();
    }
}

TEST(ClockTest, TodayAndNextMidnightFollowTheFakeClock) {
    FakeClock fake(Clock::FromDate(2024, 2, 29, 13, 45, 10, 250));
    EXPECT_EQ(Clock::Today(), Clock::FromDate(2024, 2, 29));
    EXPECT_EQ(Clock::NextMidnight(), Clock::FromDate(2024, 3, 1));

    // The last tick of 2023, so that the single tick added further down crosses the day, month and
    // year together.
    fake.Set(Clock::FromDate(2023, 12, 31, 23, 59, 59, 999) + 9999);
    EXPECT_EQ(Clock::Today(), Clock::FromDate(2023, 12, 31));
    EXPECT_EQ(Clock::NextMidnight(), Clock::FromDate(2024, 1, 1));

    fake.Advance(TimeSpan::FromTicks(1));
    EXPECT_EQ(Clock::Today(), Clock::FromDate(2024, 1, 1));
    // Exactly at midnight the next midnight is a full day ahead, not the current moment.
    EXPECT_EQ(Clock::NextMidnight(), Clock::FromDate(2024, 1, 2));
}

// Builds the local time from the C library without going through Clock::Now, cut down to the whole
// second. tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
Ticks LocalNowBySeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Clock::FromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec);
}

TEST(ClockTest, NowIsTheLocalTimeWithItsFraction) {
    const Ticks before = LocalNowBySeconds();
    const Ticks now = Clock::Now();
    const Ticks after = LocalNowBySeconds();
    EXPECT_GE(now, before);
    // The later reading has lost its fraction, so now may exceed it by less than a second: with
    // now at 10.7 s and after at 10.0 s, the limit is 11.0 s.
    EXPECT_LT(now, after + Clock::TicksPerSecond);

    // A single reading could fall exactly on a whole second, so up to twenty are tried, ending at
    // the first with a fraction.
    bool sawFraction = false;
    for (int i = 0; i < 20 && !sawFraction; ++i) {
        sawFraction = Clock::Now() % Clock::TicksPerSecond != 0;
    }
    EXPECT_TRUE(sawFraction);
}

TEST(ClockTest, SetSourceReturnsThePreviousOneAndResetGoesBackToTheSystem) {
    Clock::Source previous = Clock::SetSource([] { return Ticks{42}; });
    // With no source installed the previous one is empty, so this also needs earlier tests to have
    // put the system clock back.
    EXPECT_FALSE(previous);
    EXPECT_EQ(Clock::Now(), 42);
    Clock::Source mine = Clock::SetSource([] { return Ticks{43}; });
    ASSERT_TRUE(mine);
    // The source handed back still works after being replaced, so a caller can keep it and install
    // it again.
    EXPECT_EQ(mine(), 42);
    EXPECT_EQ(Clock::Now(), 43);
    // Without this reset, later readings of the clock would stay at 43.
    Clock::ResetSource();
    // Real time can't be predicted, so a date far above the fake 43 ticks is enough to show that
    // the system clock is back.
    EXPECT_GT(Clock::Now(), Clock::FromDate(2020, 1, 1));
}

}  // namespace
}  // namespace engine
