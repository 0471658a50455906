// The shop's clocks: adverts available on a first run, the daily gem-advert allowance and its
// lazy renewal after local midnight.
#include "game/player/ShopData.h"

#include <gtest/gtest.h>

#include "PlayerTest.h"

namespace {

using player_test::kStart;
using player_test::kTomorrow;

class ShopDataTest : public player_test::PlayerTest {
  protected:
    ShopDataTest() {
        Start();
        // This pointer does not own the record, which goes away with its run. After Restart the
        // tests must go through SaveData::shopData again.
        shop = SaveData::shopData.get();
    }

    ShopData* shop = nullptr;
};

TEST_F(ShopDataTest, AFirstRunOffersBothAdvertsAndThreeGemAdverts) {
    // The first-run times equal the start, and the checks below ask for strictly earlier, so one
    // second has to pass.
    clock.AdvanceSeconds(1);
    EXPECT_LT(shop->shopAdsResetTime, clock.Now());
    EXPECT_LT(shop->shopGemAdsRemainTime, clock.Now());
    EXPECT_EQ(shop->shopGemAdsRemainCount, 3);
    EXPECT_EQ(shop->shopResetTime, kTomorrow);
    EXPECT_EQ(shop->shopGemAdsResetTime, kTomorrow);
}

TEST_F(ShopDataTest, GemAdvertsRunOutUntilTheAllowanceIsRenewedAfterMidnight) {
    for (int advert = 0; advert < 3; ++advert) {
        // Each call takes one advert from the allowance and sets the next wait; three calls bring
        // 3 down to 0.
        shop->SetGemShopAdsTime(engine::Clock::AddMinutes(clock.Now(), 15));
    }
    EXPECT_EQ(shop->shopGemAdsRemainCount, 0);
    EXPECT_EQ(shop->shopGemAdsRemainTime, engine::Clock::AddMinutes(kStart, 15));

    clock.Set(engine::Clock::AddSeconds(kTomorrow, -1));
    EXPECT_FALSE(shop->UpdateGemShopResetTime());
    // Midnight itself still belongs to the old day: renewal needs a time strictly later than the
    // reset time.
    clock.Set(kTomorrow);
    EXPECT_FALSE(shop->UpdateGemShopResetTime());
    EXPECT_EQ(shop->shopGemAdsRemainCount, 0);

    clock.AdvanceSeconds(1);
    EXPECT_TRUE(shop->UpdateGemShopResetTime());
    EXPECT_EQ(shop->shopGemAdsRemainCount, 3);
    // The new reset is the midnight after the current time, so the allowance lasts for the whole
    // of 11 March.
    EXPECT_EQ(shop->shopGemAdsResetTime, engine::Clock::FromDate(2024, 3, 12));

    Restart();
    EXPECT_EQ(SaveData::shopData->shopGemAdsRemainCount, 3);
    EXPECT_EQ(SaveData::shopData->shopGemAdsResetTime, engine::Clock::FromDate(2024, 3, 12));
}

TEST_F(ShopDataTest, OpeningTheShopDaysLaterRenewsOnceToTheComingMidnight) {
    shop->SetGemShopAdsTime(clock.Now());
    clock.Set(engine::Clock::FromDate(2024, 3, 13, 8, 0));
    EXPECT_TRUE(shop->UpdateGemShopResetTime());
    // The reset is worked out from the current time, not moved on one day from the old 11 March.
    // One call therefore catches up all the missed days and the second finds nothing to do.
    EXPECT_FALSE(shop->UpdateGemShopResetTime());
    EXPECT_EQ(shop->shopGemAdsResetTime, engine::Clock::FromDate(2024, 3, 14));
}

TEST_F(ShopDataTest, TheSaleRefreshAndTheEarlyRefreshAdvertAreSaved) {
    clock.Set(engine::Clock::FromDate(2024, 3, 12, 23, 0));
    shop->SetShopResetTime();
    shop->SetShopAdsTime();
    Restart();
    // From 23:00 the sale runs for one hour, to midnight, while the advert's twelve hours end at
    // 11:00 the next day.
    EXPECT_EQ(SaveData::shopData->shopResetTime, engine::Clock::FromDate(2024, 3, 13));
    EXPECT_EQ(SaveData::shopData->shopAdsResetTime, engine::Clock::FromDate(2024, 3, 13, 11, 0));
}

}  // namespace
