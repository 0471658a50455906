// NotiTimeCheck: a past moment calls back at once; the wait steps of a day, an hour, a minute
// and a second; disabling cancels; a new Init replaces the old wait.
#include "game/app/NotiTimeCheck.h"

#include <optional>

#include "engine/core/Clock.h"
#include "engine/core/FakeClock.h"
#include "support/EngineTest.h"

namespace {

using engine::Clock;
using engine::Ticks;

constexpr Ticks kStart = 638'400'000'000'000'000;

class NotiTimeCheckTest : public engine::test::EngineTest {
  protected:
    double GameSeconds() const { return engine->GetTime().ScaledTotal() - _startSeconds; }

    /// Runs frames of a quarter second (times `scale` in game time) while they end by `seconds`
    /// of game time; at `jumpAt` game seconds the clock jumps to `jumpTo`.
    void Run(double seconds, float scale = 1, double jumpAt = -1, Ticks jumpTo = 0) {
        engine::Time::SetScale(scale);
        while (GameSeconds() + 0.25 * scale <= seconds + 1e-6) {
            Frames(1, 0.25);
            if (jumpAt >= 0 && GameSeconds() >= jumpAt - 1e-6) {
                clock.Set(jumpTo);
                jumpAt = -1;
            }
        }
    }

    engine::Action<> Record() {
        return [this] { calledAt = GameSeconds(); };
    }

    engine::FakeClock clock{kStart};
    NotiTimeCheck* check = Make("DailyGiftMarker")->AddComponent<NotiTimeCheck>();
    std::optional<double> calledAt;
    double _startSeconds = engine->GetTime().ScaledTotal();
};

TEST_F(NotiTimeCheckTest, AMomentAlreadyPastCallsBackAtOnce) {
    for (const Ticks moment : {kStart - Clock::TicksPerSecond, kStart}) {
        int calls = 0;
        check->Init(moment, [&] { ++calls; });
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(check->IsTaskRunning("TimeCheck"));
    }
}

TEST_F(NotiTimeCheckTest, TheWaitStepFollowsThePartsOfTheSpan) {
    struct Case {
        const char* what;
        engine::TimeSpan span;
        float scale;
        double pollAt;  // game seconds of the first check after the clock passed the moment
    };
    using engine::TimeSpan;
    const Case cases[] = {
        {"2 days: a day", TimeSpan::FromDays(2) + TimeSpan::FromSeconds(5), 200, 86400},
        {"3 hours: an hour", TimeSpan::FromHours(3), 20, 3600},
        {"2 min 30 s: a minute", TimeSpan::FromSeconds(150), 1, 60},
        {"1 min 30 s: a second", TimeSpan::FromSeconds(90), 1, 6},
        {"1 h 1 min: a second", TimeSpan::FromMinutes(61), 1, 6},
    };
    for (const Case& c : cases) {
        calledAt.reset();
        clock.Set(kStart);
        _startSeconds = engine->GetTime().ScaledTotal();
        const Ticks moment = Clock::Add(kStart, c.span);
        check->Init(moment, Record());
        // The clock passes the moment 5 game seconds in; the callback waits for the next check.
        Run(c.pollAt - 1, c.scale, 5, moment + Clock::TicksPerSecond);
        EXPECT_FALSE(calledAt) << c.what << ": called at " << calledAt.value_or(0);
        Run(c.pollAt + 1.5 * c.scale, c.scale);
        ASSERT_TRUE(calledAt) << c.what;
        EXPECT_NEAR(*calledAt, c.pollAt, 0.5 * c.scale) << c.what;
        EXPECT_FALSE(check->IsTaskRunning("TimeCheck")) << c.what;
    }
}

TEST_F(NotiTimeCheckTest, DisablingBeforeTheMomentMeansNoCallbackAndInitStartsAfresh) {
    check->Init(kStart + 5 * Clock::TicksPerSecond, Record());
    Run(2);
    check->GetObject().SetActive(false);
    clock.Set(kStart + 10 * Clock::TicksPerSecond);
    Frames(20);
    check->GetObject().SetActive(true);
    Frames(20);
    EXPECT_FALSE(calledAt);

    int calls = 0;
    check->Init(kStart + 11 * Clock::TicksPerSecond, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    clock.Set(kStart + 12 * Clock::TicksPerSecond);
    Frames(70);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(calledAt) << "the first wait came back";
}

TEST_F(NotiTimeCheckTest, ASecondInitReplacesTheFirstWait) {
    int first = 0;
    int second = 0;
    check->Init(kStart + 3 * Clock::TicksPerSecond, [&] { ++first; });
    check->Init(kStart + 2 * Clock::TicksPerSecond, [&] { ++second; });
    clock.Set(kStart + 4 * Clock::TicksPerSecond);
    Frames(120);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
