// The twelve stored fields of the wallet and progress record, in their save-file order; BaseData
// adds its observable mirrors on top.
#pragma once

#include <cstdint>
#include <tuple>

#include "engine/core/TimeSpan.h"
#include "engine/text/JsonRecord.h"

// Plain values that start at zero, plus a compile-time tuple that pairs each JSON name with a
// pointer to its member. The struct has no logic of its own: JsonFields is the only link between a
// stored name and the member it fills.
struct BaseDataFields {
    int version = 0;
    int userLevel = 0;
    int userExp = 0;
    int curFuel = 0;
    engine::Ticks fuelLastChargeTime = 0;
    int curGem = 0;
    std::int64_t curGold = 0;
    engine::Ticks fuelAdsNextResetTime = 0;
    engine::Ticks fuelAdsRemainTime = 0;
    int fuelAdsRemainCount = 0;
    int dailyGiftClaim = 0;
    engine::Ticks dailyGiftNextTime = 0;

    static constexpr auto JsonFields() {
        using F = BaseDataFields;
        // The tuple follows the declaration order above. A new field needs its own entry here,
        // because declaring the member alone gives it no JSON name. The names are string literals,
        // so renaming a member leaves the stored name as it was.
        return std::make_tuple(
            engine::JsonField("version", &F::version),
            engine::JsonField("userLevel", &F::userLevel),
            engine::JsonField("userExp", &F::userExp), engine::JsonField("curFuel", &F::curFuel),
            engine::JsonField("fuelLastChargeTime", &F::fuelLastChargeTime),
            engine::JsonField("curGem", &F::curGem), engine::JsonField("curGold", &F::curGold),
            engine::JsonField("fuelAdsNextResetTime", &F::fuelAdsNextResetTime),
            engine::JsonField("fuelAdsRemainTime", &F::fuelAdsRemainTime),
            engine::JsonField("fuelAdsRemainCount", &F::fuelAdsRemainCount),
            engine::JsonField("dailyGiftClaim", &F::dailyGiftClaim),
            engine::JsonField("dailyGiftNextTime", &F::dailyGiftNextTime));
    }
};
