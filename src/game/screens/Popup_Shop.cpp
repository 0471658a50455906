// The shop page: daily offers, gold packs and free gems.
#include "game/screens/Popup_Shop.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Weak.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Text.h"
#include "game/app/RewardedAdController.h"
#include "game/data/ConstValue.h"
#include "game/data/TableController.h"
#include "game/player/PlayerPrefsData.h"
#include "game/player/SaveData.h"
#include "game/screens/ShopDailySaleItem.h"
#include "game/screens/ShopWarning.h"
#include "game/ui/CommonButton.h"
#include "game/ui/NullSafe.h"
#include "game/ui/Utils.h"

// Runs the shop from the store table and two saved sources: the shop record with its moments and
// counts, and per-slot preference keys holding the drawn offers. InitUI sorts the table rows by
// tab and binds the buttons; OpenPopup then fills the page and starts the countdowns. Each
// countdown ends by calling the refresh that started it, DailyStoreInit, AdsResetButtonUpdate or
// UpdateAdsButton, which reads the record again and decides what to show next. Purchases and
// adverts finish in callbacks that may run after the page has closed, so those look up the record
// afresh.
MB_REGISTER_COMPONENT(Popup_Shop, &Popup_Shop::DescribeFields);

using CustomUtils::Utils;
using SaleType = ConstValue::SHOP_SALE_TYPE;

namespace {

using null_safe::SetText;
using null_safe::Show;

// Adds a button overload to the Show functions brought in above, so callers need not test for
// widgets the template left out.
void Show(CommonButton* button, bool shown) {
    if (button != nullptr) {
        button->GetObject().SetActive(shown);
    }
}

const DataTable* Tables() {
    return TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
}

// A renewal (new offers, a new free-gem allowance) is due once its moment is earlier than now,
// the test ShopData's renewals use; its countdown must end by the same test, or a renewal that
// is not done yet would restart its own countdown at once, again and again.
bool Passed(engine::Ticks moment) {
    return moment < engine::Clock::Now();
}

// An advert is offered again from its moment on: the first-run "now" makes both adverts
// available at once.
bool Come(engine::Ticks moment) {
    return moment <= engine::Clock::Now();
}

// Meant for moments that are not over yet. When the target equals now, Passed is still false and a
// renewal shows zero for that frame, whereas Come has already ended an advert's countdown.
std::string TimeLeft(engine::Ticks target) {
    return Utils::GetTimeText(engine::TimeSpan::FromTicks(target - engine::Clock::Now()), 3);
}

}  // namespace

void Popup_Shop::DescribeFields(engine::ComponentFields<Popup_Shop>& fields) {
    DescribePopupFields(fields);
    fields.Add("dailyitem", &Popup_Shop::dailyitem)
        .Add("dailyItemTemplate", &Popup_Shop::dailyItemTemplate)
        .Add("dailyItemParent", &Popup_Shop::dailyItemParent)
        .Add("dailySlotCount", &Popup_Shop::dailySlotCount)
        .Add("text_dailyClearTime", &Popup_Shop::text_dailyClearTime)
        .Add("dailyResetOn", &Popup_Shop::dailyResetOn)
        .Add("godailyResetOff", &Popup_Shop::godailyResetOff)
        .Add("text_dailyResetTime", &Popup_Shop::text_dailyResetTime)
        .Add("text_goldCount", &Popup_Shop::text_goldCount)
        .Add("text_goldPrice", &Popup_Shop::text_goldPrice)
        .Add("goldBuy", &Popup_Shop::goldBuy)
        .Add("text_gemCount", &Popup_Shop::text_gemCount)
        .Add("text_gemLimit", &Popup_Shop::text_gemLimit)
        .Add("gemOn", &Popup_Shop::gemOn)
        .Add("goGemOff", &Popup_Shop::goGemOff)
        .Add("text_gemRemainTime", &Popup_Shop::text_gemRemainTime)
        .Add("goGemFreeCount", &Popup_Shop::goGemFreeCount)
        .Add("text_gemFreeCount", &Popup_Shop::text_gemFreeCount);
}

void Popup_Shop::InitUI() {
    if (_isInit) {
        return;
    }
    _isInit = true;

    dailyDataTabList.clear();
    if (const DataTable* tables = Tables()) {
        for (const auto& [key, row] : tables->dic_StoreData) {
            // Rows are copied in table order, and that order matters for gold: pack i of this list
            // supplies the text at i in OpenPopup and the purchase at i in BuyGold.
            dailyDataTabList[static_cast<ShopTabType>(row.tapType)].push_back(row);
        }
    } else {
        engine::Log::Error("Popup_Shop: no store table");
    }

    // Slots listed in the template take precedence; copies are made only when it lists none.
    if (dailyitem.empty() && dailyItemTemplate != nullptr) {
        for (int i = 0; i < dailySlotCount; ++i) {
            engine::SceneObject* slot = dailyItemTemplate->Instantiate(dailyItemParent);
            if (slot == nullptr) {
                break;  // logged by the template
            }
            slot->SetName(engine::Format("DailySlot{0}", i + 1));
            // Positions are counted from the list, first entry 1, so a copy without the component
            // leaves no gap in them.
            if (auto* item = slot->GetComponent<ShopDailySaleItem>()) {
                dailyitem.push_back(item);
            } else {
                engine::Log::Error("Popup_Shop: the daily slot template has no ShopDailySaleItem");
            }
        }
    }

    if (dailyResetOn != nullptr) {
        dailyResetOn->InitButton([this] { OnDailyResetPress(); });
    }
    for (std::size_t i = 0; i < goldBuy.size(); ++i) {
        if (goldBuy[i] != nullptr) {
            // The index is captured by value, so each button keeps its own pack number after the
            // loop has ended.
            goldBuy[i]->InitButton([this, i] { BuyGold(static_cast<int>(i)); });
        }
    }
    if (gemOn != nullptr) {
        gemOn->InitButton([this] { OnGemPress(); });
    }
}

void Popup_Shop::OpenPopup() {
    // The open actions are left alone here: the shop page is filled, not announced.
    _isAdsResetButtonClick = false;
    DailyStoreInit();

    const std::vector<StoreData>* gold = dailyDataTabList.find(ShopTabType::Gold);
    // Stops at the shorter of the two lists; texts without a row behind them are left as they
    // were.
    for (std::size_t i = 0; gold != nullptr && i < text_goldCount.size() && i < gold->size(); ++i) {
        SetText(text_goldCount[i], Utils::GetBalanceString(std::to_string((*gold)[i].valueMax)));
        if (i < text_goldPrice.size()) {
            SetText(text_goldPrice[i], Utils::GetCommaFormat((*gold)[i].price));
        }
    }

    SetText(text_gemCount, engine::Format("{0} {1}", ConstValue::SHOP_GEM_COUNT,
                                          ShopWarning::Text(E_LocalizeKey::Gem)));
    SetText(text_gemLimit, engine::Format(ShopWarning::Text(E_LocalizeKey::GemLimit),
                                          ConstValue::SHOP_ADS_DAYLIMIT));

    if (SaveData::shopData != nullptr) {
        // The allowance is renewed before UpdateAdsButton reads the remaining count, or the page
        // could open with yesterday's spent count.
        SaveData::shopData->UpdateGemShopResetTime();
    }
    UpdateAdsButton();
}

void Popup_Shop::DailyStoreInit() {
    ShopData* shop = SaveData::shopData.get();
    if (shop == nullptr) {
        engine::Log::Error("Popup_Shop: no shop record");
        return;
    }
    const DataTable* tables = Tables();
    // Taken once, before the loop, so that all slots agree on whether the day is over even if the
    // moment passes while they are being drawn.
    const bool dayOver = Passed(shop->shopResetTime);
    for (std::size_t i = 0; i < dailyitem.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        const int key = PlayerPrefsData::GetIntData(ShopDailySaleItem::SlotKey(position), 0);
        // An offer whose row has left the store table (an older table) is drawn anew too.
        const bool known = tables != nullptr && tables->dic_StoreData.contains(key);
        // A slot keeps its saved offer only if its key is positive and in the table, no advert
        // redraw was asked for and the day is not over. With no table at all, each call draws
        // every slot again.
        if (key <= 0 || !known || _isAdsResetButtonClick || dayOver) {
            DrawOffer(position);
        }
        // Comes after the draw, so the widget is set up when the slot's keys already hold the new
        // offer.
        if (dailyitem[i] != nullptr) {
            dailyitem[i]->Init(position);
        }
    }
    // Cleared only after the loop, so that the one request reaches every slot, and before the next
    // call, which should keep the offers just drawn.
    _isAdsResetButtonClick = false;
    if (dayOver) {
        // Moves the renewal on before the countdown starts below. With the old moment still in
        // place, that countdown would end at once and come straight back here.
        shop->SetShopResetTime();
    }

    // Each countdown is stopped before it is started again, so repeated calls do not leave several
    // tasks writing to the same text.
    StopTask(_coDailyResetTime);
    _coDailyResetTime = StartTask("SetDailyClearTime", SetDailyClearTime());
    AdsResetButtonUpdate();
    StopTask(_coDailyAdsResetTime);
    _coDailyAdsResetTime = StartTask("SetDailyAdsResetTime", SetDailyAdsResetTime());
}

// Draws a new offer for a position, counted from 1, and writes it to the preferences only. The
// slot's widget does not change until its Init runs.
void Popup_Shop::DrawOffer(int position) {
    PlayerPrefsData::SetIntData(ShopDailySaleItem::SlotOnKey(position), 0);
    const int key = GetDailyStoreItemIndex(position);
    PlayerPrefsData::SetIntData(ShopDailySaleItem::SlotKey(position), key);
    const DataTable* tables = Tables();
    const StoreData* row = tables != nullptr ? tables->dic_StoreData.find(key) : nullptr;
    if (row == nullptr) {
        // An offer without a row gets amount 0. If the key is 0 as well, DailyStoreInit sees it as
        // not drawn and tries again on its next call.
        PlayerPrefsData::SetIntData(ShopDailySaleItem::SlotCountKey(position), 0);
        return;
    }
    engine::Random& random = engine::Random::Global();
    int amount = 0;
    switch (static_cast<SaleType>(row->saleType)) {
        case SaleType::GOLD:
            // Draws a count of ten-thousands and scales it back up, so amounts are always round: a
            // valueMin of 20000 gives 2 as the lowest count, hence 20000.
            amount = random.Range(row->valueMin / 10000, (row->valueMax + 1) / 10000) * 10000;
            break;
        case SaleType::GEM:
            // The same in tens: a valueMin of 30 gives 3 as the lowest count, hence 30 gems.
            amount = random.Range(row->valueMin / 10, (row->valueMax + 1) / 10) * 10;
            break;
        case SaleType::PIECE:
        case SaleType::RANDOM_PIECE:
        // Sale types not named above are treated as pieces too. Only this branch writes the piece
        // key, so for gold and gems it keeps whatever an earlier offer left there.
        default:
            PlayerPrefsData::SetIntData(ShopDailySaleItem::PieceKey(position),
                                        Utils::GetRandomPieceIndex(row->pieceType));
            // The upper bound of Range is not drawn, hence the + 1: for 2 to 5 the call is
            // Range(2, 6), and 5 can come up.
            amount = random.Range(row->valueMin, row->valueMax + 1);
            break;
    }
    PlayerPrefsData::SetIntData(ShopDailySaleItem::SlotCountKey(position), amount);
}

int Popup_Shop::GetDailyStoreItemIndex(int position) {
    // An even draw among the rows of this position: the same odds as drawing from the whole
    // Daily list until one of them comes up, but it ends when the table has none.
    std::vector<const StoreData*> candidates;
    if (const std::vector<StoreData>* daily = dailyDataTabList.find(ShopTabType::Daily)) {
        for (const StoreData& row : *daily) {
            if (row.slotPos == position) {
                candidates.push_back(&row);
            }
        }
    }
    if (candidates.empty()) {
        engine::Log::Error(engine::Format(
            "Popup_Shop: the store table has no daily row for position {0}", position));
        // DrawOffer stores this 0 as the key, which marks the position as still without an offer.
        return 0;
    }
    const int pick = engine::Random::Global().Range(0, static_cast<int>(candidates.size()));
    // Returns the row's key in the store table, not its place among the candidates, because
    // DrawOffer looks the row up again by key.
    return candidates[static_cast<std::size_t>(pick)]->index;
}

// Shows either the button or its waiting look, never both. Without a shop record it is the waiting
// look.
void Popup_Shop::AdsResetButtonUpdate() {
    const bool available =
        SaveData::shopData != nullptr && Come(SaveData::shopData->shopAdsResetTime);
    Show(dailyResetOn, available);
    Show(godailyResetOff, !available);
}

void Popup_Shop::BuyGold(int index) {
    const std::vector<StoreData>* gold = dailyDataTabList.find(ShopTabType::Gold);
    if (gold == nullptr || index < 0 || static_cast<std::size_t>(index) >= gold->size() ||
        SaveData::baseData == nullptr) {
        engine::Log::Error(engine::Format("Popup_Shop: no gold pack {0}", index));
        return;
    }
    // A copy, because the confirmation below may be answered much later; its callback then needs
    // neither the list nor this page.
    const StoreData row = (*gold)[static_cast<std::size_t>(index)];
    // A price beyond what a gem count can hold can never be paid.
    const bool payable = row.price >= 0 && row.price <= std::numeric_limits<int>::max();
    // An early check, so that a player with 40 gems is not asked to confirm a price of 50. It
    // takes nothing; the callback checks again when it charges.
    if (!payable || SaveData::baseData->curGem < row.price) {
        ShopWarning::Show(E_LocalizeKey::LackOfMoney);
        return;
    }
    // Gems are asked for first; they are taken only on Yes (and only if still there).
    ShopWarning::ConfirmGems(
        Utils::GetCommaFormat(row.valueMax) + " " + ShopWarning::Text(E_LocalizeKey::Gold),
        row.price, [row] {
            // The charge comes first and the gold follows only if SetGem accepts it, so gems spent
            // elsewhere while the question was open cannot lead to unpaid gold. The cast to int
            // fits because the price was checked against the limit above.
            if (SaveData::baseData == nullptr ||
                !SaveData::baseData->SetGem(-static_cast<int>(row.price))) {
                ShopWarning::Show(E_LocalizeKey::LackOfMoney);
                return;
            }
            Utils::BuyItem(ShopWarning::Text(E_LocalizeKey::PurchaseCompleteTitle),
                           ShopWarning::Text(E_LocalizeKey::PurchaseCompleteDesc), SaleType::GOLD,
                           row.valueMax, 0);
        });
}

// Picks one of three states: none left, with a countdown to the renewal; some left but still
// waiting, with a countdown to the next advert; or ready, with the button and no countdown. The
// old task is stopped first because both countdowns write to the same text.
void Popup_Shop::UpdateAdsButton() {
    StopTask(_coGemAdsResetTime);
    _coGemAdsResetTime = {};
    ShopData* shop = SaveData::shopData.get();
    if (shop == nullptr) {
        return;
    }
    // Tested before the waiting time: with nothing left, the end of that wait would not make an
    // advert available, so the renewal is what to count down to.
    if (shop->shopGemAdsRemainCount <= 0) {
        Show(goGemOff, true);
        Show(gemOn, false);
        Show(goGemFreeCount, false);
        _coGemAdsResetTime = StartTask("SetResetRemainTime", SetResetRemainTime());
        return;
    }
    if (Come(shop->shopGemAdsRemainTime)) {
        Show(goGemOff, false);
        Show(gemOn, true);
    } else {
        Show(goGemOff, true);
        Show(gemOn, false);
        _coGemAdsResetTime = StartTask("SetRemainTime", SetRemainTime());
    }
    Show(goGemFreeCount, true);
    // The count is shown while waiting as well, so the player can see what remains, for example 3
    // left with the button still off.
    SetText(text_gemFreeCount, std::to_string(shop->shopGemAdsRemainCount));
}

void Popup_Shop::OnDailyResetPress() {
    if (SaveData::shopData == nullptr || !Come(SaveData::shopData->shopAdsResetTime)) {
        return;  // the 12-hour wait is not over
    }
    RewardedAdController::Instance()->ShowRewardedAd([self = engine::MakeWeak(this)](bool done) {
        Popup_Shop* shop = self.Get();
        if (!done || shop == nullptr || SaveData::shopData == nullptr) {
            return;
        }
        // The wait and the redraw go together even when the page was closed meanwhile (another
        // tab chosen): the new offers are drawn now and shown when the page opens again.
        SaveData::shopData->SetShopAdsTime();
        if (shop->GetObject().ActiveInHierarchy()) {
            // Makes DailyStoreInit replace every slot's offer although the day is not over.
            shop->_isAdsResetButtonClick = true;
            shop->DailyStoreInit();
        } else {
            // Draws directly instead of leaving the flag set, because OpenPopup clears the flag
            // and the redraw would be lost.
            for (std::size_t i = 0; i < shop->dailyitem.size(); ++i) {
                shop->DrawOffer(static_cast<int>(i) + 1);
            }
        }
    });
}

void Popup_Shop::OnGemPress() {
    // Kept from the press so that the wait is measured from there: pressed at 12:00 with the
    // advert over at 12:01, the next one is due SHOP_ADS_TIMELIMIT minutes after 12:00.
    const engine::Ticks pressed = engine::Clock::Now();
    ShopData* record = SaveData::shopData.get();
    if (record == nullptr || record->shopGemAdsRemainCount <= 0 ||
        pressed < record->shopGemAdsRemainTime) {
        return;
    }
    RewardedAdController::Instance()->ShowRewardedAd(
        [self = engine::MakeWeak(this), pressed](bool done) {
            Popup_Shop* shop = self.Get();
            // Unlike the daily reset, a missing page does not stop this: the advert was watched,
            // so the gems are given and the wait is recorded. Only the button refresh below needs
            // the page.
            if (!done || SaveData::shopData == nullptr) {
                return;
            }
            Utils::BuyItem(ShopWarning::Text(E_LocalizeKey::PurchaseCompleteTitle),
                           ShopWarning::Text(E_LocalizeKey::PurchaseCompleteDesc), SaleType::GEM,
                           ConstValue::SHOP_GEM_COUNT, 0);
            SaveData::shopData->SetGemShopAdsTime(
                engine::Clock::AddMinutes(pressed, ConstValue::SHOP_ADS_TIMELIMIT));
            if (shop != nullptr && shop->GetObject().ActiveInHierarchy()) {
                shop->UpdateAdsButton();
            }
        });
}

// Runs once per frame until `field` of the shop record has passed (a renewal) or come (an
// advert), showing the time left (after `prefix`) in `text`; ends at once when it already has.
engine::FrameTask Popup_Shop::Countdown(engine::Ticks ShopData::*field, bool (*over)(engine::Ticks),
                                        engine::Text* text, std::string prefix) {
    // The record and its field are read anew each frame, so a moment moved in the meantime is
    // followed. A missing record ends the loop as well, so callers cannot take the end as proof
    // that the moment came. The prefix is passed by value to stay alive between frames.
    while (SaveData::shopData != nullptr && !over((*SaveData::shopData).*field)) {
        const std::string left = TimeLeft((*SaveData::shopData).*field);
        SetText(text, prefix.empty() ? left : prefix + " " + left);
        co_await engine::NextFrame();
    }
}

engine::FrameTask Popup_Shop::SetDailyClearTime() {
    co_await Countdown(&ShopData::shopResetTime, &Passed, text_dailyClearTime,
                       ShopWarning::Text(E_LocalizeKey::ShopClear));
    // Finds the day over, draws new offers, sets the next renewal and starts a fresh countdown for
    // it.
    DailyStoreInit();
}

engine::FrameTask Popup_Shop::SetDailyAdsResetTime() {
    co_await Countdown(&ShopData::shopAdsResetTime, &Come, text_dailyResetTime, {});
    AdsResetButtonUpdate();
}

engine::FrameTask Popup_Shop::SetRemainTime() {
    // Come is the test UpdateAdsButton uses too, so when this ends the button can be shown at once
    // instead of starting another wait.
    co_await Countdown(&ShopData::shopGemAdsRemainTime, &Come, text_gemRemainTime, {});
    UpdateAdsButton();
}

engine::FrameTask Popup_Shop::SetResetRemainTime() {
    co_await Countdown(&ShopData::shopGemAdsResetTime, &Passed, text_gemRemainTime, {});
    if (SaveData::shopData != nullptr) {
        // The renewal has to come before the refresh: with the count still at 0, UpdateAdsButton
        // would start this same finished countdown again.
        SaveData::shopData->UpdateGemShopResetTime();
    }
    UpdateAdsButton();
}
