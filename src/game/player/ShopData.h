// The shop's clocks: the next daily-sale refresh, the early-refresh advert, and the daily
// allowance of gem adverts; saved to "/ShopData.bin" on every change.
#pragma once

#include <tuple>

#include "engine/core/TimeSpan.h"
#include "engine/text/JsonRecord.h"

class ShopData {
  public:
    int version = 0;
    engine::Ticks shopResetTime = 0;
    engine::Ticks shopAdsResetTime = 0;
    engine::Ticks shopGemAdsResetTime = 0;
    engine::Ticks shopGemAdsRemainTime = 0;
    int shopGemAdsRemainCount = 0;

    /// First-run values: sale and gem allowance renewed at the coming midnight, both adverts
    /// available now, three gem adverts left.
    ShopData();

    /// The daily sale was refreshed: next refresh at the coming midnight; saves.
    void SetShopResetTime();
    /// The early-refresh advert was watched: available again in 12 hours; saves.
    void SetShopAdsTime();
    /// A gem advert was watched: the next one from `value`, one fewer left today; saves.
    void SetGemShopAdsTime(engine::Ticks value);
    /// Renews the gem-advert allowance once its renewal moment has passed; true when it did.
    bool UpdateGemShopResetTime();

    static constexpr auto JsonFields() {
        return std::make_tuple(
            engine::JsonField("version", &ShopData::version),
            engine::JsonField("shopResetTime", &ShopData::shopResetTime),
            engine::JsonField("shopAdsResetTime", &ShopData::shopAdsResetTime),
            engine::JsonField("shopGemAdsResetTime", &ShopData::shopGemAdsResetTime),
            engine::JsonField("shopGemAdsRemainTime", &ShopData::shopGemAdsRemainTime),
            engine::JsonField("shopGemAdsRemainCount", &ShopData::shopGemAdsRemainCount));
    }
};
