// The wallet: refusals that change nothing, fuel regeneration with a set clock, advert and gift
// renewals at local midnight, and experience across the last level.
#include "game/player/BaseData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "PlayerTest.h"
#include "engine/core/Log.h"

namespace {

using player_test::kStart;
using player_test::kTomorrow;
using ::testing::ElementsAre;

constexpr engine::Ticks kSecond = engine::Clock::TicksPerSecond;

// Start() has to run before the record is fetched, since it sets up SaveData::baseData. The
// helpers write field and mirror together and skip the setters, so a test can begin from any
// wallet without a notification or a file write.
class BaseDataTest : public player_test::PlayerTest {
  protected:
    BaseDataTest() {
        Start();
        data = SaveData::baseData.get();
    }

    /// Sets fuel without a notification or a save, as a loaded record would hold it.
    void HoldFuel(int fuel) {
        data->curFuel = fuel;
        data->curFuelValue.Set(fuel, false);
    }
    /// Sets the fuel clock `seconds` before now, as a loaded record would hold it.
    void ClockAgo(double seconds) {
        data->fuelLastChargeTime = engine::Clock::AddSeconds(clock.Now(), -seconds);
        data->fuelLastChargeTimeValue.Set(data->fuelLastChargeTime, false);
    }

    // Borrowed from SaveData::baseData, which owns the record. After Restart() the tests fetch the
    // record again instead of using this pointer.
    BaseData* data = nullptr;
};

TEST_F(BaseDataTest, MirrorsHoldTheFirstRunValuesWithoutNotifying) {
    EXPECT_EQ(data->curFuelValue.value(), 50);
    EXPECT_EQ(data->curGemValue.value(), 500);
    EXPECT_EQ(data->curGoldValue.value(), 100000);
    // The regeneration clock of a first run begins at the start time, so no fuel is owed yet.
    EXPECT_EQ(data->fuelLastChargeTimeValue.value(), kStart);
    // A new player can claim the first login gift at once.
    EXPECT_LT(data->dailyGiftNextTime, clock.Now());
}

// A refused operation returns false, changes neither field nor mirror, tells no listener and
// writes nothing.
struct Refusal {
    // Becomes part of the test's full name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    int fuel;
    int gem;
    std::int64_t gold;
    int adsLeft;
    // A plain function pointer, so the lambdas in the table cannot capture anything and carry
    // their amounts as literals.
    bool (*operation)(BaseData&);
};

class BaseDataRefusalTest : public BaseDataTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BaseDataRefusalTest, ChangesNothing) {
    const Refusal& c = GetParam();
    HoldFuel(c.fuel);
    // Assigned directly and not saved, so the file still holds the first-run wallet while memory
    // holds the row's values.
    data->curGem = c.gem;
    data->curGemValue.Set(c.gem, false);
    data->curGold = c.gold;
    data->curGoldValue.Set(c.gold, false);
    data->fuelAdsRemainCount = c.adsLeft;
    int notifications = 0;
    data->curFuelValue.onNotify().Add([&](const int&) { ++notifications; });
    data->curGemValue.onNotify().Add([&](const int&) { ++notifications; });
    data->curGoldValue.onNotify().Add([&](const std::int64_t&) { ++notifications; });
    const std::string before = RawOf("BaseData.bin");

    EXPECT_FALSE(c.operation(*data));
    EXPECT_EQ(data->curFuel, c.fuel);
    EXPECT_EQ(data->curFuelValue.value(), c.fuel);
    EXPECT_EQ(data->curGem, c.gem);
    EXPECT_EQ(data->curGemValue.value(), c.gem);
    EXPECT_EQ(data->curGold, c.gold);
    EXPECT_EQ(data->curGoldValue.value(), c.gold);
    EXPECT_EQ(data->fuelAdsRemainCount, c.adsLeft);
    EXPECT_EQ(notifications, 0);
    // Every row's gold differs from the saved 100000, so even a save of the unchanged wallet would
    // alter these bytes and be caught.
    EXPECT_EQ(RawOf("BaseData.bin"), before);
}

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr int kIntMax = std::numeric_limits<int>::max();

// The amounts sit just past a limit: 99 gems minus 100 and 100 gold minus 101 both give -1, and
// kInt64Max - 1 plus 2 is one more than the type holds. The second argument of SetFuel marks
// regeneration, which is refused at 50 or above. FuelThatWouldWrap passes false so that the
// overflow check refuses it and not that cap.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseDataRefusalTest,
    ::testing::Values(
        Refusal{"FuelBelowZero", 3, 500, 100, 5, [](BaseData& d) { return d.SetFuel(-5, false); }},
        Refusal{"RegenerationAtFull", 50, 500, 100, 5,
                [](BaseData& d) { return d.SetFuel(3, true); }},
        Refusal{"RegenerationAboveFull", 65, 500, 100, 5,
                [](BaseData& d) { return d.SetFuel(1, true); }},
        Refusal{"GemsBelowZero", 50, 99, 100, 5, [](BaseData& d) { return d.SetGem(-100); }},
        Refusal{"GoldBelowZero", 50, 500, 100, 5, [](BaseData& d) { return d.SetGold(-101); }},
        Refusal{"NoFuelAdvertsLeft", 50, 500, 100, 0,
                [](BaseData& d) { return d.SetFuelAdsCount(-1); }},
        Refusal{"GoldThatWouldWrap", 50, 500, kInt64Max - 1, 5,
                [](BaseData& d) { return d.SetGold(2); }},
        Refusal{"GemsThatWouldWrap", 50, kIntMax, 100, 5, [](BaseData& d) { return d.SetGem(1); }},
        Refusal{"FuelThatWouldWrap", kIntMax, 500, 100, 5,
                [](BaseData& d) { return d.SetFuel(1, false); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(BaseDataTest, SpendsAndGainsNotifyAndAreSaved) {
    std::vector<std::string> told;
    data->curFuelValue.onNotify().Add(
        [&](const int& v) { told.push_back("fuel " + std::to_string(v)); });
    // The delta listener gets the old value as well as the new one, which is why the gem entry
    // reads "500->0".
    data->curGemValue.onNotifyDelta().Add([&](const int& last, const int& now) {
        told.push_back("gem " + std::to_string(last) + "->" + std::to_string(now));
    });
    data->curGoldValue.onNotify().Add(
        [&](const std::int64_t& v) { told.push_back("gold " + std::to_string(v)); });

    HoldFuel(5);
    EXPECT_TRUE(data->SetFuel(-5, false));  // exactly what is held
    HoldFuel(45);
    EXPECT_TRUE(data->SetFuel(20, false));  // rewards are not capped
    EXPECT_TRUE(data->SetGem(-500));
    EXPECT_TRUE(data->SetGold(-100000));
    // HoldFuel sets its values silently, so neither 5 nor 45 is in the list. The order must match
    // the order of the calls.
    EXPECT_THAT(told, ElementsAre("fuel 0", "fuel 65", "gem 500->0", "gold 0"));

    Restart();
    // The 65 also shows that loading does not cut fuel back to the full mark of 50.
    EXPECT_EQ(SaveData::baseData->curFuel, 65);
    EXPECT_EQ(SaveData::baseData->curGem, 0);
    EXPECT_EQ(SaveData::baseData->curGold, 0);
}

// One unit of fuel takes 360 seconds. The remainder is what is left after all whole intervals,
// whether or not they earned fuel: 1000 seconds are two intervals and 280 over, and 3600 are ten
// with nothing over, although fuel 49 can take just one unit.
struct Regeneration {
    const char* name;
    int fuel;
    double secondsSinceClock;
    int fuelAfter;
    double clockSecondsAgoAfter;  // where the clock stands afterwards, seconds before now
};

class BaseDataRegenerationTest : public BaseDataTest,
                                 public ::testing::WithParamInterface<Regeneration> {};

TEST_P(BaseDataRegenerationTest, EarnsWholeIntervalsUpToFullAndCarriesTheRest) {
    const Regeneration& c = GetParam();
    HoldFuel(c.fuel);
    ClockAgo(c.secondsSinceClock);
    // In the row where nothing is earned, the values read after Restart() would otherwise depend
    // on ChargeFuelByTime saving even then.
    ASSERT_TRUE(SaveData::Save_BaseData());  // the file holds the starting state
    data->ChargeFuelByTime();
    EXPECT_EQ(data->curFuel, c.fuelAfter);
    EXPECT_EQ(data->curFuelValue.value(), c.fuelAfter);
    // Built with the same AddSeconds call as the starting clock, so the comparison can demand the
    // exact tick.
    const engine::Ticks expected = engine::Clock::AddSeconds(clock.Now(), -c.clockSecondsAgoAfter);
    EXPECT_EQ(data->fuelLastChargeTime, expected);
    EXPECT_EQ(data->fuelLastChargeTimeValue.value(), expected);

    Restart();
    EXPECT_EQ(SaveData::baseData->curFuel, c.fuelAfter);
    EXPECT_EQ(SaveData::baseData->fuelLastChargeTime, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BaseDataRegenerationTest,
    ::testing::Values(Regeneration{"TwoOfThousandSeconds", 48, 1000, 50, 280},
                      Regeneration{"TwoBelowFull", 10, 1000, 12, 280},
                      Regeneration{"CappedAtFull", 49, 3600, 50, 0},
                      Regeneration{"FullStillMovesTheClock", 50, 725.5, 50, 5.5},
                      Regeneration{"AboveFullStillMovesTheClock", 65, 360, 65, 0},
                      Regeneration{"NotAWholeInterval", 20, 359, 20, 359}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(BaseDataTest, AtTheIntervalsEdgeEachIntervalIsCountedOnceAndNoTickIsLost) {
    // The clock's ticks are far beyond what a double holds exactly; one tick short of the
    // interval must earn nothing, and a whole interval one unit, once.
    constexpr engine::Ticks kInterval = 360 * kSecond;
    HoldFuel(10);
    // The elapsed time is kInterval - 1 ticks. The clock is set in ticks here because ClockAgo
    // takes seconds as a double.
    const engine::Ticks last = clock.Now() - kInterval + 1;
    data->fuelLastChargeTime = last;
    data->fuelLastChargeTimeValue.Set(last, false);
    data->ChargeFuelByTime();
    EXPECT_EQ(data->curFuel, 10);
    EXPECT_EQ(data->fuelLastChargeTime, last);

    clock.Set(clock.Now() + 1);  // exactly one interval
    data->ChargeFuelByTime();
    EXPECT_EQ(data->curFuel, 11);
    EXPECT_EQ(data->fuelLastChargeTime, clock.Now());
    // The previous call moved the clock up to now, so the elapsed time is zero and nothing can be
    // earned twice.
    data->ChargeFuelByTime();
    EXPECT_EQ(data->curFuel, 11) << "the same interval is not counted again";

    // Two intervals and 7 ticks: the 7 ticks stay on the clock, exactly.
    clock.Set(clock.Now() + 2 * kInterval + 7);
    data->ChargeFuelByTime();
    EXPECT_EQ(data->curFuel, 13);
    EXPECT_EQ(data->fuelLastChargeTime, clock.Now() - 7);
    // With the 7 ticks carried over, the elapsed time is 7 + kInterval - 8, again one tick short.
    // Had the 7 been dropped, the next single tick would not complete the interval and fuel would
    // stay at 13.
    clock.Set(clock.Now() + kInterval - 8);
    data->ChargeFuelByTime();
    EXPECT_EQ(data->curFuel, 13);
    clock.Set(clock.Now() + 1);
    data->ChargeFuelByTime();
    EXPECT_EQ(data->curFuel, 14);
    EXPECT_EQ(data->fuelLastChargeTime, clock.Now());
}

TEST_F(BaseDataTest, TheFuelClockMovesOnlyWhenAWholeIntervalHasPassed) {
    ClockAgo(359);
    const engine::Ticks held = data->fuelLastChargeTime;
    // Only 359 of the 360 seconds have passed, so the call must leave the clock alone. Otherwise
    // each spend would throw away the progress towards the next unit.
    data->SetFuelLastChargeTime(clock.Now(), false);
    EXPECT_EQ(data->fuelLastChargeTime, held);

    // Starting a stage after a long time at full fuel restarts the clock at the start.
    ClockAgo(4000);
    ASSERT_TRUE(data->SetFuel(-5, false));
    // 4000 seconds are 11 intervals and 40 over, but unlike ChargeFuelByTime this call drops the
    // 40 and puts the clock at the time given.
    data->SetFuelLastChargeTime(clock.Now(), false);
    EXPECT_EQ(data->fuelLastChargeTime, clock.Now());
    EXPECT_EQ(data->fuelLastChargeTimeValue.value(), clock.Now());
}

TEST_F(BaseDataTest, AFuelRefreshOnlyRetellsTheClockListeners) {
    std::vector<engine::Ticks> told;
    data->fuelLastChargeTimeValue.onNotify().Add([&](const std::int64_t& v) { told.push_back(v); });
    ClockAgo(4000);
    const engine::Ticks held = data->fuelLastChargeTime;
    const std::string before = RawOf("BaseData.bin");
    // With true as the second argument the given time is not stored: listeners hear the held value
    // once more, even though 4000 seconds have passed. ClockAgo did not save, so a write here
    // would change the file's bytes.
    data->SetFuelLastChargeTime(clock.Now(), true);
    EXPECT_THAT(told, ElementsAre(held));
    EXPECT_EQ(data->fuelLastChargeTime, held);
    EXPECT_EQ(RawOf("BaseData.bin"), before);
}

// The allowance starts at 5, so two adverts leave 3. Renewal compares strictly, which means the
// exact midnight still belongs to the old day.
TEST_F(BaseDataTest, TheFuelAdvertAllowanceIsRenewedOnlyAfterMidnightAndOnce) {
    ASSERT_TRUE(data->SetFuelAdsCount(-1));
    ASSERT_TRUE(data->SetFuelAdsCount(-1));
    EXPECT_EQ(data->fuelAdsRemainCount, 3);
    data->SetFuelAdsTime(engine::Clock::AddMinutes(clock.Now(), 10));
    EXPECT_EQ(data->fuelAdsRemainTime, engine::Clock::AddMinutes(kStart, 10));

    clock.Set(kTomorrow);  // the renewal moment itself is not past yet
    EXPECT_FALSE(data->UpdateFuelResetTime());
    EXPECT_EQ(data->fuelAdsRemainCount, 3);

    // Two days later: renewed once, to the coming midnight.
    clock.Set(engine::Clock::FromDate(2024, 3, 12, 9, 0));
    EXPECT_TRUE(data->UpdateFuelResetTime());
    EXPECT_EQ(data->fuelAdsRemainCount, 5);
    EXPECT_EQ(data->fuelAdsNextResetTime, engine::Clock::FromDate(2024, 3, 13));
    // The next reset is now the midnight of the 13th, still 15 hours away, so a second call has
    // nothing to renew.
    EXPECT_FALSE(data->UpdateFuelResetTime());

    Restart();
    EXPECT_EQ(SaveData::baseData->fuelAdsRemainCount, 5);
    // Renewal resets the count but leaves the separate advert time as it was set.
    EXPECT_EQ(SaveData::baseData->fuelAdsRemainTime, engine::Clock::AddMinutes(kStart, 10));
}

// The clock stands still through all eight claims, so UpdateDailyNextTime itself does not check
// whether a gift is due; it moves the day on with each call. The day runs from 0 to 6 and wraps,
// which leaves 1 after the eighth claim.
TEST_F(BaseDataTest, TheLoginGiftCycleRunsThroughSevenDays) {
    std::vector<int> days;
    for (int claim = 0; claim < 8; ++claim) {
        days.push_back(data->dailyGiftClaim);
        data->UpdateDailyNextTime();
    }
    EXPECT_THAT(days, ElementsAre(0, 1, 2, 3, 4, 5, 6, 0));
    // Eight calls still give the coming midnight, because the time is worked out from the clock
    // and not added to the previous one.
    EXPECT_EQ(data->dailyGiftNextTime, kTomorrow);
    Restart();
    EXPECT_EQ(SaveData::baseData->dailyGiftClaim, 1);
}

// The fixture's levels 1, 2, 3 need 100, 200 and 300 experience; 3 is the last level.
struct ExpCase {
    const char* name;
    int level;
    int exp;
    int add;
    int levelAfter;
    // Experience counts within the current level, so what a level costs is taken off when it is
    // passed. At the last level it stops at 300 and is not reset to 0.
    int expAfter;
    // True only if the level rose. Ten points added at the last level are kept, yet the result is
    // false.
    bool gained;
};

class BaseDataExpTest : public BaseDataTest, public ::testing::WithParamInterface<ExpCase> {};

TEST_P(BaseDataExpTest, RaisesLevelsAndStopsAtTheLast) {
    const ExpCase& c = GetParam();
    data->userLevel = c.level;
    data->userExp = c.exp;
    EXPECT_EQ(data->AddUserExp(c.add), c.gained);
    EXPECT_EQ(data->userLevel, c.levelAfter);
    EXPECT_EQ(data->userExp, c.expAfter);
}

// TwoLevelsAtOnce pays 100 and then 200 out of 350 and keeps 50 at level 3. ToTheLastRequirement
// pays 200 out of 500, and the remaining 300 just fill the last level. In HugeGainDoesNotWrap, 50
// plus kIntMax does not fit an int, so a plain int sum would overflow before any level is counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseDataExpTest,
    ::testing::Values(ExpCase{"WithinALevel", 1, 0, 99, 1, 99, false},
                      ExpCase{"ExactlyToTheNext", 1, 50, 50, 2, 0, true},
                      ExpCase{"TwoLevelsAtOnce", 1, 0, 350, 3, 50, true},
                      ExpCase{"PastTheLastLevelInOneCall", 1, 0, 10000, 3, 300, true},
                      ExpCase{"ToTheLastRequirement", 2, 0, 500, 3, 300, true},
                      ExpCase{"AtTheLastLevelOneBelowFull", 3, 299, 1000, 3, 300, false},
                      ExpCase{"AtTheLastLevelAlreadyFull", 3, 300, 5, 3, 300, false},
                      ExpCase{"AtTheLastLevelWithRoom", 3, 0, 10, 3, 10, false},
                      ExpCase{"HugeGainDoesNotWrap", 1, 50, kIntMax, 3, 300, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(BaseDataTest, ExperienceIsSavedExceptWhenItStopsAtTheLastLevel) {
    ASSERT_TRUE(data->AddUserExp(150));
    Restart();
    EXPECT_EQ(SaveData::baseData->userLevel, 2);
    EXPECT_EQ(SaveData::baseData->userExp, 50);

    BaseData* loaded = SaveData::baseData.get();
    loaded->userLevel = 3;
    loaded->userExp = 299;
    // Read after the fields are set by hand, so the file still says level 2 with 50 points and any
    // save in AddUserExp would show.
    const std::string before = RawOf("BaseData.bin");
    EXPECT_FALSE(loaded->AddUserExp(1000));
    EXPECT_EQ(RawOf("BaseData.bin"), before);  // the battle's gold payment saves it right after
}

TEST_F(BaseDataTest, ExperienceWithoutLevelTableIsRefused) {
    // Cleared after Start(), which works because AddUserExp looks at the table when it is called.
    table.dic_LevelData.clear();
    engine::ScopedLogCapture log;
    EXPECT_FALSE(data->AddUserExp(10));
    EXPECT_EQ(data->userExp, 0);
    EXPECT_FALSE(log.Lines().empty());
}

}  // namespace
