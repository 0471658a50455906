// FakeClock drives Clock::Now() while it lives and restores the previous source after.
#include "engine/core/FakeClock.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Sets, moves and nests fake clocks, then reads the time back through the static clock or the fake
// itself. Expected values are fixed dates or tick counts, so the leap day and the range limits are
// checked exactly.
TEST(FakeClockTest, DrivesNowAndMoves) {
    FakeClock fake(Clock::FromDate(2024, 2, 28, 23, 59, 59));
    EXPECT_EQ(Clock::Now(), Clock::FromDate(2024, 2, 28, 23, 59, 59));
    fake.AdvanceSeconds(1.25);
    EXPECT_EQ(Clock::Now(), Clock::FromDate(2024, 2, 29, 0, 0, 0, 250));
    fake.Advance(TimeSpan::FromDays(1));
    EXPECT_EQ(fake.Now(), Clock::FromDate(2024, 3, 1, 0, 0, 0, 250));
    fake.Set(Clock::FromDate(2000, 1, 1));
    EXPECT_EQ(Clock::Now(), 630822816000000000);
}

TEST(FakeClockTest, NestedClocksRestoreInTurn) {
    const Ticks realBefore = Clock::Now();
    {
        FakeClock outer(100);
        {
            FakeClock inner(200);
            EXPECT_EQ(Clock::Now(), 200);
        }
        // The end of `inner` hands back 100, not real time, so nested clocks must end in reverse
        // order of creation.
        EXPECT_EQ(Clock::Now(), 100);
    }
    EXPECT_GE(Clock::Now(), realBefore);
}

TEST(FakeClockTest, StaysInsideTheValidRange) {
    ScopedLogCapture log;
    FakeClock fake(-5);
    EXPECT_EQ(fake.Now(), 0);
    fake.Set(Clock::MaxTicks + 1);
    EXPECT_EQ(fake.Now(), Clock::MaxTicks);
    fake.AdvanceSeconds(10);
    EXPECT_EQ(fake.Now(), Clock::MaxTicks);
    // One line per clamped request: -5, MaxTicks + 1, and the 10 second step past the end.
    EXPECT_EQ(log.Lines().size(), 3u) << log.Text();
}

}  // namespace
}  // namespace engine
