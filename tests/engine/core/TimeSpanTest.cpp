// TimeSpan parts and totals, construction rounding and saturating arithmetic.
#include "engine/core/TimeSpan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Reads signed tick counts back as whole parts and as fractional totals, and builds spans from
// floating-point units and by arithmetic. A table drives the parts test, while the others compare
// spans or tick counts directly. Bad units and overflow must clamp and log, so those tests capture
// the log before the first such call and count its lines. This constant has a different digit in
// each unit, so swapped parts would show; its last 6 ticks belong to no part.
constexpr std::int64_t kOneOfEach = Clock::TicksPerDay + 2 * Clock::TicksPerHour +
                                    3 * Clock::TicksPerMinute + 4 * Clock::TicksPerSecond +
                                    5 * Clock::TicksPerMillisecond + 6;

struct PartsCase {
    std::int64_t ticks;
    int days, hours, minutes, seconds, milliseconds;
};

// Parts are cut toward zero: -36 hours reads as -1 day and -12 hours, not -2 days and +12. One
// tick short of a negative millisecond gives 0 milliseconds, where flooring would give -1. The
// minimum has no positive counterpart in 64 bits, so its parts cannot come from simply negating
// the span.
TEST(TimeSpanTest, PartsCarryTheSignOfTheSpan) {
    const PartsCase cases[] = {
        {0, 0, 0, 0, 0, 0},
        {kOneOfEach, 1, 2, 3, 4, 5},
        {-kOneOfEach, -1, -2, -3, -4, -5},
        {-Clock::TicksPerMillisecond + 1, 0, 0, 0, 0, 0},
        {-36 * Clock::TicksPerHour, -1, -12, 0, 0, 0},
        // .NET's TimeSpan.MaxValue and MinValue: 10675199.02:48:05.4775807 and its negative.
        {std::numeric_limits<std::int64_t>::max(), 10675199, 2, 48, 5, 477},
        {std::numeric_limits<std::int64_t>::min(), -10675199, -2, -48, -5, -477},
    };
    for (const PartsCase& c : cases) {
        const TimeSpan span = TimeSpan::FromTicks(c.ticks);
        EXPECT_EQ(span.Ticks(), c.ticks);
        EXPECT_EQ(span.Days(), c.days) << c.ticks;
        EXPECT_EQ(span.Hours(), c.hours) << c.ticks;
        EXPECT_EQ(span.Minutes(), c.minutes) << c.ticks;
        EXPECT_EQ(span.Seconds(), c.seconds) << c.ticks;
        EXPECT_EQ(span.Milliseconds(), c.milliseconds) << c.ticks;
    }
}

TEST(TimeSpanTest, TotalsKeepFractions) {
    const TimeSpan span = TimeSpan::FromHours(-36);
    EXPECT_DOUBLE_EQ(span.TotalDays(), -1.5);
    EXPECT_DOUBLE_EQ(span.TotalHours(), -36.0);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), -2160.0);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), -129600.0);
    EXPECT_DOUBLE_EQ(span.TotalMilliseconds(), -129600000.0);
    // One tick is a ten-thousandth of a millisecond, and a total must still show it.
    EXPECT_DOUBLE_EQ(TimeSpan::FromTicks(1).TotalMilliseconds(), 0.0001);
    EXPECT_DOUBLE_EQ(TimeSpan::FromDays(10000.5).TotalHours(), 240012.0);
}

TEST(TimeSpanTest, FromUnitsRoundToTheNearestTick) {
    EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), Clock::TicksPerDay);
    EXPECT_EQ(TimeSpan::FromHours(1.5).Ticks(), 90 * Clock::TicksPerMinute);
    EXPECT_EQ(TimeSpan::FromMinutes(-0.5).Ticks(), -30 * Clock::TicksPerSecond);
    EXPECT_EQ(TimeSpan::FromSeconds(0.1).Ticks(), Clock::TicksPerSecond / 10);
    // At 10,000 ticks per millisecond these three inputs are 0.4, 0.6 and -0.6 ticks, giving 0, 1
    // and -1.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00004).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00006).Ticks(), 1);
    EXPECT_EQ(TimeSpan::FromMilliseconds(-0.00006).Ticks(), -1);
    const TimeSpan large = TimeSpan::FromDays(10000.5);
    EXPECT_EQ(large.Days(), 10000);
    EXPECT_EQ(large.Hours(), 12);
}

TEST(TimeSpanTest, BadUnitsLogAndGiveSafeSpans) {
    ScopedLogCapture log;
    EXPECT_EQ(TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()).Ticks(), 0);
    // At 8.64e11 ticks a day this is far past the 64-bit range, so it clamps to the limit on its
    // own side.
    EXPECT_EQ(TimeSpan::FromDays(1e20).Ticks(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(TimeSpan::FromDays(-1e20).Ticks(), std::numeric_limits<std::int64_t>::min());
    // One line for each bad input: the NaN and the two clamped values.
    EXPECT_EQ(log.Lines().size(), 3u) << log.Text();
    EXPECT_TRUE(log.Contains("FromSeconds")) << log.Text();
}

TEST(TimeSpanTest, ArithmeticAndComparison) {
    const TimeSpan hour = TimeSpan::FromHours(1);
    const TimeSpan minute = TimeSpan::FromMinutes(1);
    EXPECT_EQ((hour + minute).TotalMinutes(), 61.0);
    EXPECT_EQ((minute - hour).TotalMinutes(), -59.0);
    EXPECT_EQ((-hour).Ticks(), -Clock::TicksPerHour);
    TimeSpan total;
    total += hour;
    total -= minute;
    EXPECT_EQ(total, TimeSpan::FromMinutes(59));
    EXPECT_LT(minute, hour);
    EXPECT_GT(hour, -hour);
    EXPECT_NE(hour, minute);
    EXPECT_EQ(TimeSpan(), TimeSpan::FromTicks(0));
}

TEST(TimeSpanTest, ArithmeticSaturatesInsteadOfOverflowing) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    ScopedLogCapture log;
    EXPECT_EQ((TimeSpan::FromTicks(kMax) + TimeSpan::FromTicks(1)).Ticks(), kMax);
    EXPECT_EQ((TimeSpan::FromTicks(kMin) - TimeSpan::FromTicks(1)).Ticks(), kMin);
    // The negated minimum would be 2^63, one more than the maximum, so it clamps; subtracting it
    // from 0 overflows by the same one tick.
    EXPECT_EQ((-TimeSpan::FromTicks(kMin)).Ticks(), kMax);
    EXPECT_EQ((TimeSpan::FromTicks(0) - TimeSpan::FromTicks(kMin)).Ticks(), kMax);
    EXPECT_EQ(log.Lines().size(), 4u) << log.Text();
    // Results that fit are exact even next to the limits.
    EXPECT_EQ((TimeSpan::FromTicks(-1) - TimeSpan::FromTicks(kMin)).Ticks(), kMax);
    // Operands of opposite sign cannot overflow a sum; the minimum's magnitude is larger by one,
    // which leaves -1.
    EXPECT_EQ((TimeSpan::FromTicks(kMax) + TimeSpan::FromTicks(kMin)).Ticks(), -1);
    // Still 4, because results that fit log nothing.
    EXPECT_EQ(log.Lines().size(), 4u) << log.Text();
}

}  // namespace
}  // namespace engine
