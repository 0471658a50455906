// The shop page: the daily sale (slots drawn once a day, redrawn early for an advert), gold packs
// bought with gems, and free gems for adverts, with the countdowns to each renewal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameTask.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/TimeSpan.h"
#include "game/data/StoreData.h"
#include "game/screens/ShopTabType.h"
#include "game/ui/PopupBase.h"

namespace engine {
class ObjectTemplate;
class SceneObject;
class Text;
class Transform;
}  // namespace engine
class CommonButton;
class ShopDailySaleItem;
class ShopData;

// The offers sit in the preferences store (ShopDailySaleItem's keys) and the clocks in
// SaveData::shopData, so nothing of the sale is lost when the app closes. Each of the four
// countdowns runs once per frame until its moment and then applies what it brings; one whose
// moment is over when it starts applies at once. The renewals (new offers, a new free-gem
// allowance) count as over once their moment is earlier than now, the very test ShopData renews
// by, so a countdown never restarts itself for a renewal not yet done; an advert is offered again
// from its moment on, so the first-run "now" offers both adverts at once.
class Popup_Shop : public PopupBase {
  public:
    // Set in the template. `dailyitem` may be given, or made at the first hand-out from
    // `dailyItemTemplate` (`dailySlotCount` slots under `dailyItemParent`).
    std::vector<ShopDailySaleItem*> dailyitem;
    std::shared_ptr<const engine::ObjectTemplate> dailyItemTemplate;
    engine::Transform* dailyItemParent = nullptr;
    int dailySlotCount = 0;
    engine::Text* text_dailyClearTime = nullptr;
    CommonButton* dailyResetOn = nullptr;
    engine::SceneObject* godailyResetOff = nullptr;
    engine::Text* text_dailyResetTime = nullptr;
    std::vector<engine::Text*> text_goldCount;
    std::vector<engine::Text*> text_goldPrice;
    std::vector<CommonButton*> goldBuy;
    engine::Text* text_gemCount = nullptr;
    engine::Text* text_gemLimit = nullptr;
    CommonButton* gemOn = nullptr;
    engine::SceneObject* goGemOff = nullptr;
    engine::Text* text_gemRemainTime = nullptr;
    engine::SceneObject* goGemFreeCount = nullptr;
    engine::Text* text_gemFreeCount = nullptr;

    /// The store rows of each tab, in table order (filled at the first hand-out).
    engine::OrderedMap<ShopTabType, std::vector<StoreData>> dailyDataTabList;

    void InitUI() override;
    /// Fills the page: today's offers (drawn when due), the gold packs, the free-gem allowance.
    /// The open actions are not run.
    void OpenPopup() override;

    /// Draws the offers that are due (none yet, redraw bought by an advert, or the day over),
    /// shows every slot and restarts the daily countdowns.
    void DailyStoreInit();
    /// The key of a Daily store row for `position`, drawn evenly among the rows of that position;
    /// 0 (logged) when the table has none.
    int GetDailyStoreItemIndex(int position);
    /// The advert redraw button on while its 12-hour wait is over; its off look otherwise.
    void AdsResetButtonUpdate();
    /// Buys gold pack `index` for its gems; too few gems shows the lack-of-money warning.
    void BuyGold(int index);
    /// The free-gem button, its countdown and the count of adverts left today.
    void UpdateAdsButton();

    static void DescribeFields(engine::ComponentFields<Popup_Shop>& fields);

  private:
    void OnDailyResetPress();
    void OnGemPress();
    /// Draws the offer of position `position` into the preferences store.
    void DrawOffer(int position);

    // A member, not a free coroutine: clang 14 cannot build free coroutines under the
    // sanitizers.
    engine::FrameTask Countdown(engine::Ticks ShopData::*field, bool (*over)(engine::Ticks),
                                engine::Text* text, std::string prefix);
    engine::FrameTask SetDailyClearTime();
    engine::FrameTask SetDailyAdsResetTime();
    engine::FrameTask SetRemainTime();
    engine::FrameTask SetResetRemainTime();

    bool _isInit = false;
    engine::TaskHandle _coDailyResetTime;
    engine::TaskHandle _coDailyAdsResetTime;
    bool _isAdsResetButtonClick = false;
    engine::TaskHandle _coGemAdsResetTime;
};
