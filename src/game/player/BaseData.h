// The player's wallet and progress (fuel and its regeneration clock, gems, gold, level and
// experience, fuel-advert allowance, login-gift cycle), saved to "/BaseData.bin" on every change.
#pragma once

#include <cstdint>

#include "game/player/BaseDataFields.h"
#include "game/player/SubjectValue.h"

// Every changing operation checks the change, updates the field and its mirror, and saves at
// once through SaveData. Spends that would take gold, gems or fuel below zero are refused and
// change nothing; so are sums that would not fit their field (logged).
class BaseData : public BaseDataFields {
  public:
    SubjectValue<int> curFuelValue;
    SubjectValue<std::int64_t> fuelLastChargeTimeValue;
    SubjectValue<int> curGemValue;
    SubjectValue<std::int64_t> curGoldValue;

    /// First-run values: level 1, full fuel, the starting gems and gold, clocks from now.
    BaseData();
    BaseData(const BaseData&) = delete;
    BaseData& operator=(const BaseData&) = delete;

    /// Copies the stored fuel, fuel clock, gems and gold into the mirrors, telling listeners.
    void LoadDataSet();

    /// Adds `value` (negative to spend). A regeneration (`isTimeCharge`) is refused at 50 fuel
    /// or more and capped at 50; other gains are not capped. False when refused.
    bool SetFuel(int value, bool isTimeCharge);
    /// With `uiUpdate`, only re-tells the fuel clock's listeners. Otherwise moves the clock to
    /// `value` when it is at least 360 s old, and saves.
    void SetFuelLastChargeTime(engine::Ticks value, bool uiUpdate);
    /// The regeneration as a whole: one fuel per full 360 s since the clock (never above 50),
    /// and the clock moved to now minus the unspent part of the interval, also at full fuel.
    void ChargeFuelByTime();
    /// The earliest moment of the next fuel advert; saves.
    void SetFuelAdsTime(engine::Ticks value);
    /// Renews the daily fuel-advert allowance once its renewal moment has passed.
    bool UpdateFuelResetTime();
    /// Adds `value` to the fuel adverts left; refused (false) when none are left.
    bool SetFuelAdsCount(int value);
    /// Adds `value` gems; refused (false) when the result would be below zero.
    bool SetGem(int value);
    /// Adds `value` gold; refused (false) when the result would be below zero.
    bool SetGold(std::int64_t value);
    /// Moves the login-gift cycle to its next day (6 wraps to 0), claimable from next midnight.
    void UpdateDailyNextTime();
    /// Adds experience and raises the level; true when at least one level was gained. At the
    /// highest level experience stops at that level's requirement.
    bool AddUserExp(int addexp);
};
