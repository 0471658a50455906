// The shop clock operations.
#include "game/player/ShopData.h"

#include <limits>

#include "engine/core/Clock.h"
#include "game/data/ConstValue.h"
#include "game/player/SaveData.h"

// Keeps the shop's clocks as absolute moments compared with the current time, so nothing has to
// count down between calls. The setters and a due renewal change the fields first and then call
// Save_ShopData, while the constructor only fills in values. The gem advert count goes back up
// only through UpdateGemShopResetTime.
ShopData::ShopData() {
    const engine::Ticks now = engine::Clock::Now();
    version = SaveData::version;
    shopResetTime = engine::Clock::NextMidnight();
    shopAdsResetTime = now;
    shopGemAdsResetTime = engine::Clock::NextMidnight();
    shopGemAdsRemainTime = now;
    shopGemAdsRemainCount = ConstValue::SHOP_ADS_DAYLIMIT;
}

void ShopData::SetShopResetTime() {
    shopResetTime = engine::Clock::NextMidnight();
    SaveData::Save_ShopData();
}

void ShopData::SetShopAdsTime() {
    shopAdsResetTime =
        engine::Clock::AddHours(engine::Clock::Now(), ConstValue::SHOP_ADS_RESET_TIME);
    SaveData::Save_ShopData();
}

void ShopData::SetGemShopAdsTime(engine::Ticks value) {
    shopGemAdsRemainTime = value;
    // The shop offers the advert only while the count is above 0; the guard only keeps a
    // damaged count from wrapping round.
    if (shopGemAdsRemainCount > std::numeric_limits<int>::min()) {
        --shopGemAdsRemainCount;
    }
    SaveData::Save_ShopData();
}

bool ShopData::UpdateGemShopResetTime() {
    // A moment equal to now has not passed yet. After several days away one call still renews
    // once, since the next moment is taken from now.
    if (shopGemAdsResetTime >= engine::Clock::Now()) {
        return false;
    }
    shopGemAdsResetTime = engine::Clock::NextMidnight();
    shopGemAdsRemainCount = ConstValue::SHOP_ADS_DAYLIMIT;
    SaveData::Save_ShopData();
    return true;
}
