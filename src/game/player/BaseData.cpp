// The wallet and progress operations: checks, mirrors and an immediate save on every change.
#include "game/player/BaseData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/data/ConstValue.h"
#include "game/player/PlayerTables.h"
#include "game/player/SaveData.h"

namespace {

// Keeps the player's wallet and progress in plain fields, some of them with an observable mirror.
// A wallet change is summed without wrapping, refused if the result is not allowed, then written
// to the field, passed to the mirror and saved. Fuel regeneration joins two such steps:
// ChargeFuelByTime counts whole intervals, adds them through SetFuel and then moves the clock
// through SetFuelLastChargeTime. Experience is turned into levels with the help of the level
// table.
constexpr engine::Ticks kChargeTicks = ConstValue::FUEL_CHARGE_TIME * engine::Clock::TicksPerSecond;

// A sum that does not fit its field is refused like an overdraft, so no amount wraps round.
template <class T>
bool FitsIn(std::int64_t sum) {
    return sum >= std::numeric_limits<T>::min() && sum <= std::numeric_limits<T>::max();
}

// The builtin returns true on overflow, hence the negation; use the sum only when this returns
// true.
bool AddInt64(std::int64_t a, std::int64_t b, std::int64_t& sum) {
    return !__builtin_add_overflow(a, b, &sum);
}

void LogTooLarge(const char* what, std::int64_t held, std::int64_t added) {
    engine::Log::Error("BaseData: " + std::string(what) + " " + std::to_string(held) + " + " +
                       std::to_string(added) + " does not fit; refused");
}

}  // namespace

BaseData::BaseData() {
    const engine::Ticks now = engine::Clock::Now();
    version = SaveData::version;
    userLevel = 1;
    userExp = 0;
    curFuel = ConstValue::FUEL_MAX;
    fuelLastChargeTime = now;
    curGem = ConstValue::START_REDGEM;
    curGold = ConstValue::START_BALANCE;
    // The advert allowance renews at the next midnight, while the advert and gift times start at
    // now and today, so a new player waits for neither.
    fuelAdsNextResetTime = engine::Clock::NextMidnight();
    fuelAdsRemainTime = now;
    fuelAdsRemainCount = ConstValue::FUEL_SHOP_ADS_DAYLIMIT;
    dailyGiftClaim = 0;
    dailyGiftNextTime = engine::Clock::Today();
    curFuelValue.Set(curFuel, false);
    fuelLastChargeTimeValue.Set(fuelLastChargeTime, false);
    curGemValue.Set(curGem, false);
    curGoldValue.Set(curGold, false);
}

// Needed after the fields are written directly, without the setters. ChargeFuelByTime reads the
// clock from the mirror while SetFuelLastChargeTime checks the field, so the two must agree.
void BaseData::LoadDataSet() {
    curFuelValue.value(curFuel);
    fuelLastChargeTimeValue.value(fuelLastChargeTime);
    curGemValue.value(curGem);
    curGoldValue.value(curGold);
}

bool BaseData::SetFuel(int value, bool isTimeCharge) {
    // Widened before adding, so the tests below see the true sum even near the int limits.
    const std::int64_t sum = std::int64_t{curFuel} + value;
    if (sum < 0) {
        return false;
    }
    if (isTimeCharge) {
        // Fuel already above the limit, say 53, is left alone; the cap below would cut it to 50.
        if (curFuel >= ConstValue::FUEL_MAX) {
            return false;
        }
        curFuel = static_cast<int>(std::min<std::int64_t>(sum, ConstValue::FUEL_MAX));
    } else {
        if (!FitsIn<int>(sum)) {
            LogTooLarge("fuel", curFuel, value);
            return false;
        }
        curFuel = static_cast<int>(sum);
    }
    curFuelValue.value(curFuel);
    SaveData::Save_BaseData();
    return true;
}

void BaseData::SetFuelLastChargeTime(engine::Ticks value, bool uiUpdate) {
    if (uiUpdate) {
        fuelLastChargeTimeValue.value(fuelLastChargeTimeValue.value());
        return;
    }
    // The clock moves only once a whole interval has passed since it was last set; the
    // difference is taken so that no sum can overflow whatever the stored time is.
    const engine::Ticks now = engine::Clock::Now();
    if (now < fuelLastChargeTime ||
        static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(fuelLastChargeTime) <
            static_cast<std::uint64_t>(kChargeTicks)) {
        return;
    }
    // The new time may lie before now: ChargeFuelByTime passes the start of the unfinished
    // interval.
    fuelLastChargeTime = value;
    fuelLastChargeTimeValue.value(value);
    SaveData::Save_BaseData();
}

// With 800 s elapsed, two intervals of 360 s give 2 fuel and the clock is set to 80 s ago, so the
// next unit is due in 280 s.
void BaseData::ChargeFuelByTime() {
    // Whole ticks first: the clock's values (about 6.4e17) are not exact as doubles, so a
    // difference taken in doubles can count an interval that has not quite passed, and the
    // clock, which moves only after a whole interval, would stay put and count it again.
    const engine::Ticks now = engine::Clock::Now();
    const engine::Ticks last = fuelLastChargeTimeValue.value();
    if (now < last) {
        return;
    }
    // With now not before last, the unsigned difference is exact even where a signed one would
    // overflow.
    const std::uint64_t elapsed =
        static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(last);
    const auto interval = static_cast<std::uint64_t>(kChargeTicks);
    if (elapsed < interval) {
        return;
    }
    const std::uint64_t units = elapsed / interval;
    const auto remainder = static_cast<engine::Ticks>(elapsed % interval);
    (void)SetFuel(units >= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                      ? std::numeric_limits<int>::max()
                      : static_cast<int>(units),
                  true);
    // Done even when SetFuel refuses, so time spent at full fuel is not stored up and paid out
    // after the next spend.
    SetFuelLastChargeTime(now - remainder, false);
}

void BaseData::SetFuelAdsTime(engine::Ticks value) {
    fuelAdsRemainTime = value;
    SaveData::Save_BaseData();
}

bool BaseData::UpdateFuelResetTime() {
    // At the exact renewal moment the old allowance still holds; it renews only after it.
    if (fuelAdsNextResetTime >= engine::Clock::Now()) {
        return false;
    }
    fuelAdsNextResetTime = engine::Clock::NextMidnight();
    // Set, not added: unused adverts do not carry over, and several missed days give one
    // allowance.
    fuelAdsRemainCount = ConstValue::FUEL_SHOP_ADS_DAYLIMIT;
    SaveData::Save_BaseData();
    return true;
}

bool BaseData::SetFuelAdsCount(int value) {
    // An empty allowance refuses even a positive value; UpdateFuelResetTime is what refills it.
    if (fuelAdsRemainCount == 0) {
        return false;
    }
    const std::int64_t sum = std::int64_t{fuelAdsRemainCount} + value;
    if (!FitsIn<int>(sum)) {
        LogTooLarge("fuel adverts", fuelAdsRemainCount, value);
        return false;
    }
    fuelAdsRemainCount = static_cast<int>(sum);
    SaveData::Save_BaseData();
    return true;
}

bool BaseData::SetGem(int value) {
    const std::int64_t sum = std::int64_t{curGem} + value;
    if (sum < 0) {
        return false;
    }
    if (!FitsIn<int>(sum)) {
        LogTooLarge("gems", curGem, value);
        return false;
    }
    curGem = static_cast<int>(sum);
    curGemValue.value(curGem);
    SaveData::Save_BaseData();
    return true;
}

bool BaseData::SetGold(std::int64_t value) {
    std::int64_t sum = 0;
    // Overflow is tested first because the sign of the sum means nothing after one.
    if (!AddInt64(curGold, value, sum)) {
        LogTooLarge("gold", curGold, value);
        return false;
    }
    if (sum < 0) {
        return false;
    }
    curGold = sum;
    curGoldValue.value(curGold);
    SaveData::Save_BaseData();
    return true;
}

void BaseData::UpdateDailyNextTime() {
    // The cycle has seven days, 0 to 6: 5 goes to 6, and 6 goes back to 0.
    dailyGiftClaim = dailyGiftClaim + 1 >= 7 ? 0 : dailyGiftClaim + 1;
    dailyGiftNextTime = engine::Clock::NextMidnight();
    SaveData::Save_BaseData();
}

bool BaseData::AddUserExp(int addexp) {
    const DataTable* tables = PlayerTables("BaseData.AddUserExp");
    if (tables == nullptr) {
        return false;
    }
    const auto& levels = tables->dic_LevelData;
    int maxLevel = 0;
    for (const auto& [level, row] : levels) {
        maxLevel = std::max(maxLevel, level);
    }
    // With an empty table maxLevel is still 0, so this lookup finds nothing and the gain is
    // refused.
    const LevelData* last = levels.find(maxLevel);
    if (last == nullptr) {
        engine::Log::Error("BaseData: the level table \"ExpUserLevel\" is empty");
        return false;
    }
    const int maxExp = last->userExp;

    if (userLevel == maxLevel && userExp == maxExp) {
        return false;
    }
    // Summed wide: a large gain must not wrap round before the loop takes levels off it.
    std::int64_t exp = std::int64_t{userExp} + addexp;
    if (userLevel == maxLevel && exp >= maxExp) {
        userExp = maxExp;
        return false;
    }
    bool gained = false;
    // One gain can cross several levels. If levels 1 and 2 need 100 and 200, 50 held plus 300
    // gained makes 350, then 250 at level 2, then 50 at level 3.
    for (;;) {
        const LevelData* row = levels.find(userLevel);
        if (row == nullptr) {
            engine::Log::Error("BaseData: level " + std::to_string(userLevel) +
                               " is not in the level table \"ExpUserLevel\"");
            break;
        }
        // Reaching the requirement exactly is enough to rise, leaving 0 experience.
        if (exp < row->userExp) {
            break;
        }
        if (userLevel < maxLevel) {
            exp -= row->userExp;
            ++userLevel;
            gained = true;
        } else {
            // There is no level to rise to, so the surplus is dropped and the bar stays full.
            exp = maxExp;
            break;
        }
    }
    // A missing level row can end the loop with a sum still wider than int, so it is clamped
    // before narrowing.
    userExp = static_cast<int>(std::clamp<std::int64_t>(exp, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
    SaveData::Save_BaseData();
    return gained;
}
