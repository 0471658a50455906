// The shop page as a player uses it: the daily offers and their amounts, sold-out slots across a
// restart and a midnight, the advert redraw, gold packs for gems and the free-gem allowance.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/text/StringFormat.h"
#include "game/data/ConstValue.h"
#include "game/data/TableController.h"
#include "game/player/PlayerPrefsData.h"
#include "game/screens/Popup_Shop.h"
#include "game/screens/ShopDailySaleItem.h"

namespace screens_test {
namespace {

using engine::AdvertShowResult;
using engine::Clock;

// Plays the shop page through taps on object paths and compares what the screen shows with the
// saved wallet, the shop data and the preference keys that hold each daily slot's offer. Tests
// that need special offers swap the table rows before the page first opens, because that is when
// it reads them. Cooldowns and midnight are reached by moving the injected clock rather than by
// running frames. The deadlines expected here fit a clock that stands at 10:00 until a test moves
// it.
const std::string kPage = "PopupCanvas/Popup_Shop/Page/";

// Gives the path of a daily slot, or of an object inside it when `child` is not empty: Slot(2,
// "icon") ends in "Daily/Slots/DailySlot2/icon".
std::string Slot(int position, const std::string& child = "") {
    const std::string slot = engine::Format("{0}Daily/Slots/DailySlot{1}", kPage, position);
    return child.empty() ? slot : slot + "/" + child;
}
// A key that was never written reads as 0, the same value that stands for "no offer" and "not
// sold" in the slot keys.
int Pref(const std::string& key) {
    return PlayerPrefsData::GetIntData(key, 0);
}

class ShopTest : public ShopFixture {
  protected:
    /// The store table with the daily rows of `position` replaced by `rows`.
    static void SetDailyRows(int position, const std::vector<StoreData>& rows) {
        auto& store = TableController::instance->dataTable->dic_StoreData;
        // The keys are collected first and erased in a second loop, so the table is not changed
        // while it is being walked. Rows of other tabs and positions do not match and stay.
        std::vector<int> gone;
        for (const auto& [key, row] : store) {
            if (row.tapType == static_cast<int>(ShopTabType::Daily) && row.slotPos == position) {
                gone.push_back(key);
            }
        }
        for (int key : gone) {
            store.erase(key);
        }
        for (const StoreData& row : rows) {
            // Filed under the row's own index, which is also the number a slot stores as its offer
            // and later uses to find the row again.
            store.insert(row.index, row);
        }
    }
    // Builds a row for one daily position. Equal `min` and `max` leave a single possible amount,
    // which lets a test state the exact count and price.
    static StoreData DailyRow(int index, int position, ConstValue::SHOP_SALE_TYPE type, int min,
                              int max, std::int64_t price) {
        StoreData row;
        row.index = index;
        row.slotPos = position;
        row.saleType = static_cast<int>(type);
        row.valueMin = min;
        row.valueMax = max;
        // The price of one unit; the slot shows it multiplied by the amount, so 2 with an amount
        // of 30000 reads "60k".
        row.price = price;
        row.pieceType = 1;
        row.tapType = static_cast<int>(ShopTabType::Daily);
        return row;
    }

    Popup_Shop* OpenShop() { return OpenPage<Popup_Shop>(E_POPUP::Shop); }
};

TEST_F(ShopTest, DailyAmountsComeInWholeStepsBelowTheUpperEnd) {
    using Sale = ConstValue::SHOP_SALE_TYPE;
    // Each case lists every amount its range may yield. Gems and gold behave like a number below
    // the upper end rounded down to a whole step: for gems 99 becomes 90, so 100 is out of reach
    // in the first case, while 108 becomes 100 in the second. Gold does the same in steps of
    // 10000. Pieces go one by one and do include the upper end.
    const struct Case {
        Sale type;
        int min;
        int max;
        std::set<int> amounts;
    } cases[] = {
        {Sale::GEM, 30, 100, {30, 40, 50, 60, 70, 80, 90}},
        {Sale::GEM, 30, 109, {30, 40, 50, 60, 70, 80, 90, 100}},
        {Sale::GOLD,
         10000,
         100000,
         {10000, 20000, 30000, 40000, 50000, 60000, 70000, 80000, 90000}},
        {Sale::PIECE, 3, 6, {3, 4, 5, 6}},
    };
    BootWith();
    int index = 900;
    std::vector<StoreData> rows;
    for (const Case& c : cases) {
        // The index is raised before use, so the four rows get 901 to 904, all for position 1; the
        // loop below puts them on sale one at a time.
        rows.push_back(DailyRow(++index, 1, c.type, c.min, c.max, 10));
    }
    Popup_Shop* shop = nullptr;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(engine::Format("{0}..{1}", c.min, c.max));
        SetDailyRows(1, {rows[i]});
        if (shop == nullptr) {
            shop = OpenShop();  // the shop reads the table on its first showing
            ASSERT_NE(shop, nullptr);
        } else {
            // The open page works from the list it has already read, so the next row has to be put
            // there as well; a change to the table alone would not reach it.
            shop->dailyDataTabList[ShopTabType::Daily] = {rows[i]};
        }
        std::set<int> seen;
        // Enough draws to see every amount: if nine values are equally likely, a given one is
        // missing after 300 draws with a chance of (8/9)^300, less than one in 10^15.
        for (int draw = 0; draw < 300; ++draw) {
            // Without this reset the stored offer would stand, and the loop would see the first
            // amount again and again.
            PlayerPrefsData::SetIntData(ShopDailySaleItem::SlotKey(1), 0);  // no offer yet
            shop->DailyStoreInit();
            ASSERT_EQ(Pref(ShopDailySaleItem::SlotKey(1)), rows[i].index);
            seen.insert(Pref(ShopDailySaleItem::SlotCountKey(1)));
        }
        EXPECT_EQ(seen, c.amounts);
    }
}

TEST_F(ShopTest, ASlotShowsItsItemAmountAndPrice) {
    using Sale = ConstValue::SHOP_SALE_TYPE;
    // The cases cover the ways numbers are written: 30000 gold is shortened to "30k", 1200 gems
    // keep their digits with a separator, and 7 pieces at 900 cost "6300". A price of 0 makes the
    // offer free.
    const struct Case {
        StoreData row;
        std::string sprite;
        std::string count;
        bool free;
        std::string price;
    } cases[] = {
        {DailyRow(901, 1, Sale::GOLD, 30000, 30000, 2), "common_icon_gold", "30k", false, "60k"},
        {DailyRow(902, 1, Sale::GEM, 1200, 1200, 0), "common_icon_gem", "1,200", true, "0"},
        {DailyRow(903, 1, Sale::RANDOM_PIECE, 7, 7, 900), "common_icon_piece", "7", false, "6300"},
    };
    BootWith();
    Popup_Shop* shop = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        SetDailyRows(1, {c.row});
        if (shop == nullptr) {
            shop = OpenShop();
            ASSERT_NE(shop, nullptr);
        } else {
            shop->dailyDataTabList[ShopTabType::Daily] = {c.row};
            PlayerPrefsData::SetIntData(ShopDailySaleItem::SlotKey(1), 0);
            shop->DailyStoreInit();
        }
        EXPECT_EQ(SpriteAt(Slot(1, "icon")), c.sprite);
        EXPECT_EQ(TextAt(Slot(1, "text_count")), c.count);
        EXPECT_EQ(ActiveAt(Slot(1, "buyon/gofree")), c.free);
        EXPECT_EQ(ActiveAt(Slot(1, "buyon/goPrice")), !c.free);
        // Checked for the free offer too, where the price label is hidden but its text is still
        // set to "0".
        EXPECT_EQ(TextAt(Slot(1, "buyon/goPrice/text_price")), c.price);
    }
}

TEST_F(ShopTest, APieceOfferShowsTheDrawnTankKind) {
    BootWith();
    SetDailyRows(1, {DailyRow(901, 1, ConstValue::SHOP_SALE_TYPE::PIECE, 4, 4, 100)});
    ASSERT_NE(OpenShop(), nullptr);
    // The kind is drawn with the offer, so the test reads it back instead of expecting a fixed
    // one. It counts from zero and the sprites from one: kind 0 shows the sprite ending in
    // "tank1".
    const int kind = Pref(ShopDailySaleItem::PieceKey(1));
    EXPECT_EQ(SpriteAt(Slot(1, "icon")), engine::Format("common_icon_piece_tank{0}", kind + 1));
}

TEST_F(ShopTest, ABoughtSlotStaysSoldOutAfterARestartUntilMidnight) {
    BootWith([](BaseData& wallet) { wallet.curGold = 10'000'000; });
    ASSERT_NE(OpenShop(), nullptr);
    const int key = Pref(ShopDailySaleItem::SlotKey(2));
    const int count = Pref(ShopDailySaleItem::SlotCountKey(2));
    // The offer is random, so the price is worked out from the stored row key and amount before
    // anything is bought.
    const std::int64_t price =
        TableController::instance->dataTable->dic_StoreData.find(key)->price * count;
    ASSERT_GT(price, 0) << "position 2 sells for gold in the game's table";

    // The kind and the stock are noted before the tap, because the purchase adds its pieces to
    // this very kind.
    const int kind = Pref(ShopDailySaleItem::PieceKey(2));
    const int pieces = SaveData::invenData->GetInvenData(kind)->remainPiece;
    ASSERT_TRUE(Tap(Slot(2, "buyon")));
    EXPECT_EQ(SaveData::baseData->curGold, 10'000'000 - price);
    EXPECT_EQ(SaveData::invenData->GetInvenData(kind)->remainPiece, pieces + count)
        << "the reward popup grants the pieces";
    EXPECT_TRUE(ActiveAt(Slot(2, "buyoff")));
    EXPECT_FALSE(ActiveAt(Slot(2, "buyon")));
    DismissReward();

    // The app closes and starts again later the same day.
    Restart();
    // Set before Boot, so the game starts one minute short of midnight and the countdown reads
    // "01:00".
    clock.Set(Clock::FromDate(2024, 5, 4, 23, 59, 0));
    Boot();
    ASSERT_NE(OpenShop(), nullptr);
    EXPECT_EQ(Pref(ShopDailySaleItem::SlotKey(2)), key);
    EXPECT_EQ(Pref(ShopDailySaleItem::SlotCountKey(2)), count);
    EXPECT_TRUE(ActiveAt(Slot(2, "buyoff")));
    EXPECT_FALSE(ActiveAt(Slot(2, "buyon")));
    EXPECT_EQ(SaveData::baseData->curGold, 10'000'000 - price) << "the payment was saved";
    EXPECT_EQ(TextAt(kPage + "Daily/Header/text_dailyClearTime"), "New deals in 01:00");

    // Past midnight, the countdown ends on the open page and brings new offers.
    clock.Set(Clock::FromDate(2024, 5, 5, 0, 0, 1));
    // One second into the new day the offers are renewed and the next reset moves to the following
    // midnight, which leaves 23:59:59.
    Frames(2);
    // SlotOnKey holds 1 for a bought slot and 0 for one that is on sale.
    EXPECT_EQ(Pref(ShopDailySaleItem::SlotOnKey(2)), 0);
    EXPECT_TRUE(ActiveAt(Slot(2, "buyon")));
    EXPECT_FALSE(ActiveAt(Slot(2, "buyoff")));
    EXPECT_EQ(SaveData::shopData->shopResetTime, Clock::FromDate(2024, 5, 6));
    EXPECT_EQ(TextAt(kPage + "Daily/Header/text_dailyClearTime"), "New deals in 23:59:59");
}

TEST_F(ShopTest, TooLittleGoldBuysNothing) {
    BootWith([](BaseData& wallet) { wallet.curGold = 0; });
    // The offer costs 50 * 800 = 40000 gold, against a wallet holding none.
    SetDailyRows(1, {DailyRow(901, 1, ConstValue::SHOP_SALE_TYPE::GEM, 50, 50, 800)});
    ASSERT_NE(OpenShop(), nullptr);
    ASSERT_TRUE(Tap(Slot(1, "buyon")));
    EXPECT_EQ(WarningText(), "You can't afford that yet.");
    EXPECT_EQ(SaveData::baseData->curGold, 0);
    EXPECT_EQ(Pref(ShopDailySaleItem::SlotOnKey(1)), 0);
    EXPECT_TRUE(ActiveAt(Slot(1, "buyon")));
}

TEST_F(ShopTest, AnAdvertRedrawsEveryOfferAndThenWaitsTwelveHours) {
    BootWith([](BaseData& wallet) { wallet.curGold = 10'000'000; });
    ASSERT_NE(OpenShop(), nullptr);
    ASSERT_TRUE(Tap(Slot(2, "buyon")));
    DismissReward();
    ASSERT_EQ(Pref(ShopDailySaleItem::SlotOnKey(2)), 1);
    ASSERT_TRUE(ActiveAt(kPage + "Daily/dailyResetOn")) << "a new player may redraw at once";

    // An advert that is skipped changes nothing.
    ASSERT_TRUE(TapWithAdvert("Popup_Shop/Page/Daily/dailyResetOn", AdvertShowResult::Skipped));
    EXPECT_EQ(Pref(ShopDailySaleItem::SlotOnKey(2)), 1);
    EXPECT_TRUE(ActiveAt(kPage + "Daily/dailyResetOn"));

    // A finished advert does two things together: it clears the sold mark with a new draw and
    // starts the wait, 10:00 plus twelve hours giving 22:00.
    ASSERT_TRUE(TapWithAdvert("Popup_Shop/Page/Daily/dailyResetOn", AdvertShowResult::Finished));
    EXPECT_EQ(Pref(ShopDailySaleItem::SlotOnKey(2)), 0) << "the bought slot is on sale again";
    EXPECT_TRUE(ActiveAt(Slot(2, "buyon")));
    EXPECT_FALSE(ActiveAt(kPage + "Daily/dailyResetOn"));
    EXPECT_TRUE(ActiveAt(kPage + "Daily/godailyResetOff"));
    EXPECT_EQ(TextAt(kPage + "Daily/godailyResetOff/text_dailyResetTime"), "12:00:00");
    EXPECT_EQ(SaveData::shopData->shopAdsResetTime, Clock::FromDate(2024, 5, 4, 22, 0));

    clock.Set(Clock::FromDate(2024, 5, 4, 21, 59, 30));
    // The countdown drops the parts it no longer needs: "12:00:00" with hours left, "30" in the
    // last minute.
    Frames(1);
    EXPECT_EQ(TextAt(kPage + "Daily/godailyResetOff/text_dailyResetTime"), "30");
    // One second past the deadline, so the check does not hang on how the exact moment is treated.
    clock.Set(Clock::FromDate(2024, 5, 4, 22, 0, 1));
    Frames(1);
    EXPECT_TRUE(ActiveAt(kPage + "Daily/dailyResetOn"));
    EXPECT_FALSE(ActiveAt(kPage + "Daily/godailyResetOff"));
}

// The overlay of the local advert keeps the player's taps from the page, but another provider
// may not: a page closed while the advert plays still gets its redraw, together with the wait.
TEST_F(ShopTest, ARedrawPaidByAnAdvertSurvivesThePageClosingMeanwhile) {
    BootWith([](BaseData& wallet) { wallet.curGold = 10'000'000; });
    Popup_Shop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(Tap(Slot(2, "buyon")));
    DismissReward();
    ASSERT_EQ(Pref(ShopDailySaleItem::SlotOnKey(2)), 1);

    // No outcome is chosen beforehand, so the advert runs its full countdown and leaves time to
    // close the page. TapWithAdvert would not fit, as it expects the advert to be gone after three
    // frames.
    ASSERT_TRUE(Tap(kPage + "Daily/dailyResetOn"));
    ASSERT_TRUE(ads.GetOverlay().visible) << "the advert plays its countdown";
    // Closed from code, since a tap on the page would be held back by the overlay.
    shop->ClosePopup(false);
    Frames(1);
    ASSERT_FALSE(ActiveAt("PopupCanvas/Popup_Shop"));
    Frames(static_cast<int>(engine::AdvertServiceLocal::kAdvertSeconds * 60) + 10);
    ASSERT_FALSE(ads.GetOverlay().visible);
    EXPECT_EQ(SaveData::shopData->shopAdsResetTime, Clock::FromDate(2024, 5, 4, 22, 0));
    EXPECT_EQ(Pref(ShopDailySaleItem::SlotOnKey(2)), 0) << "redrawn while the page was closed";

    // The same page object comes back, so what it shows now must include the redraw that happened
    // while it was closed.
    ASSERT_EQ(OpenShop(), shop);
    EXPECT_TRUE(ActiveAt(Slot(2, "buyon")));
    EXPECT_FALSE(ActiveAt(kPage + "Daily/dailyResetOn"));
    EXPECT_TRUE(ActiveAt(kPage + "Daily/godailyResetOff"));
}

TEST_F(ShopTest, GoldPacksCostTheirGems) {
    // The first pack costs 50 gems, so 49 and 50 lie on either side of the limit, and the buyer
    // with exactly 50 ends at 0.
    const struct Case {
        int gems;
        bool bought;
    } cases[] = {{49, false}, {50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gems);
        Restart();
        // Bound to the engine as it is after Restart, and used for each tap of this round in place
        // of the fixture's driver.
        engine::InputDriver tapper{*engine};
        BootWith([&](BaseData& wallet) { wallet.curGem = c.gems; });
        const std::int64_t gold = SaveData::baseData->curGold;
        ASSERT_NE(OpenShop(), nullptr);
        EXPECT_EQ(TextAt(kPage + "Gold/GoldPack1/text_goldCount"), "50k");
        EXPECT_EQ(TextAt(kPage + "Gold/GoldPack1/buy/text_goldPrice"), "50");
        EXPECT_EQ(TextAt(kPage + "Gold/GoldPack3/buy/text_goldPrice"), "400");
        ASSERT_TRUE(tapper.TapOn(kPage + "Gold/GoldPack1/buy"));
        tapper.Run();
        if (c.bought) {
            // Nothing is paid before the player says yes.
            EXPECT_EQ(TextAt("PopupCanvas/Popup_Common/Panel/text_contents"),
                      "Buy 50,000 Gold for 50 gems?");
            EXPECT_EQ(SaveData::baseData->curGem, c.gems);
            ASSERT_TRUE(tapper.TapOn("PopupCanvas/Popup_Common/Panel/yes"));
            tapper.Run();
            Frames(2);  // the purchase follows once the question has closed
        } else {
            EXPECT_FALSE(ActiveAt("PopupCanvas/Popup_Common")) << "no question without the gems";
        }
        EXPECT_EQ(SaveData::baseData->curGem, c.bought ? 0 : c.gems);
        // Empty after a purchase because no warning is on top then; the message belongs to the
        // round that is one gem short.
        EXPECT_EQ(WarningText(), c.bought ? "" : "You can't afford that yet.");
        EXPECT_EQ(SaveData::baseData->curGold, c.bought ? gold + 50000 : gold);
    }
}

TEST_F(ShopTest, SayingNoToAGoldPackKeepsTheGems) {
    // 500 gems cover the third pack's 400, so the question does appear and it is the "no" that
    // keeps them.
    BootWith([](BaseData& wallet) { wallet.curGem = 500; });
    const std::int64_t gold = SaveData::baseData->curGold;
    ASSERT_NE(OpenShop(), nullptr);
    ASSERT_TRUE(driver.TapOn(kPage + "Gold/GoldPack3/buy"));
    Play();
    EXPECT_EQ(TextAt("PopupCanvas/Popup_Common/Panel/text_contents"),
              "Buy 550,000 Gold for 400 gems?");
    ASSERT_TRUE(driver.TapOn("PopupCanvas/Popup_Common/Panel/no"));
    Play();
    EXPECT_FALSE(ActiveAt("PopupCanvas/Popup_Common"));
    EXPECT_EQ(SaveData::baseData->curGem, 500);
    EXPECT_EQ(SaveData::baseData->curGold, gold);
}

TEST_F(ShopTest, FreeGemsThreeTimesADayFifteenMinutesApart) {
    BootWith();
    const int gems = SaveData::baseData->curGem;
    ASSERT_NE(OpenShop(), nullptr);
    // Written without the canvas prefix because TapWithAdvert adds it; the ActiveAt calls have to
    // put it in front themselves.
    const std::string on = "Popup_Shop/Page/Gem/gemOn";
    EXPECT_EQ(TextAt(kPage + "Gem/text_gemCount"), "100 Gems");
    EXPECT_EQ(TextAt(kPage + "Gem/text_gemLimit"), "Up to 3 times a day");
    EXPECT_EQ(TextAt(kPage + "Gem/goGemFreeCount/text_gemFreeCount"), "3");

    // Not watched to the end: nothing is used up.
    ASSERT_TRUE(TapWithAdvert(on, AdvertShowResult::Skipped));
    EXPECT_EQ(SaveData::shopData->shopGemAdsRemainCount, 3);
    EXPECT_TRUE(ActiveAt("PopupCanvas/" + on));

    ASSERT_TRUE(TapWithAdvert(on, AdvertShowResult::Finished));
    DismissReward();
    EXPECT_EQ(SaveData::baseData->curGem, gems + 100);
    EXPECT_EQ(SaveData::shopData->shopGemAdsRemainCount, 2);
    EXPECT_EQ(TextAt(kPage + "Gem/goGemFreeCount/text_gemFreeCount"), "2");
    EXPECT_FALSE(ActiveAt("PopupCanvas/" + on));
    EXPECT_TRUE(ActiveAt(kPage + "Gem/goGemOff"));
    EXPECT_EQ(TextAt(kPage + "Gem/goGemOff/text_gemRemainTime"), "15:00");

    // Ten minutes later the button is still off, and a tap where it sits starts no advert.
    clock.Advance(engine::TimeSpan::FromMinutes(10));
    Frames(1);
    EXPECT_EQ(TextAt(kPage + "Gem/goGemOff/text_gemRemainTime"), "05:00");
    // With this outcome set, an advert started by mistake would finish and lower the count from 2
    // to 1, so the check below would notice it.
    ads.SetNextOutcome(AdvertShowResult::Finished);
    ASSERT_TRUE(Tap(kPage + "Gem/goGemOff"));
    Frames(3);
    EXPECT_EQ(SaveData::shopData->shopGemAdsRemainCount, 2);

    // Ten of the fifteen minutes are already over; five more and one second go just past the end
    // of the wait.
    clock.Advance(engine::TimeSpan::FromMinutes(5) + engine::TimeSpan::FromSeconds(1));
    Frames(1);
    ASSERT_TRUE(ActiveAt("PopupCanvas/" + on));
    ASSERT_TRUE(TapWithAdvert(on, AdvertShowResult::Finished));
    DismissReward();
    clock.Advance(engine::TimeSpan::FromMinutes(15) + engine::TimeSpan::FromSeconds(1));
    Frames(1);
    ASSERT_TRUE(TapWithAdvert(on, AdvertShowResult::Finished));
    DismissReward();

    // The third is the last of the day: off until midnight, counting down to it.
    EXPECT_EQ(SaveData::baseData->curGem, gems + 300);
    EXPECT_EQ(SaveData::shopData->shopGemAdsRemainCount, 0);
    EXPECT_FALSE(ActiveAt("PopupCanvas/" + on));
    EXPECT_FALSE(ActiveAt(kPage + "Gem/goGemFreeCount"));
    // By 21:00 the fifteen minutes no longer matter, so only the used-up allowance keeps the
    // button off, and three hours remain until midnight.
    clock.Set(Clock::FromDate(2024, 5, 4, 21, 0, 0));
    Frames(1);
    EXPECT_FALSE(ActiveAt("PopupCanvas/" + on)) << "fifteen minutes are long over";
    EXPECT_EQ(TextAt(kPage + "Gem/goGemOff/text_gemRemainTime"), "03:00:00");

    // The page is not reopened here, so the allowance has to renew while it is on screen.
    clock.Set(Clock::FromDate(2024, 5, 5, 0, 0, 1));
    Frames(1);
    EXPECT_EQ(SaveData::shopData->shopGemAdsRemainCount, 3);
    EXPECT_TRUE(ActiveAt("PopupCanvas/" + on));
    EXPECT_EQ(TextAt(kPage + "Gem/goGemFreeCount/text_gemFreeCount"), "3");
}

TEST_F(ShopTest, AFreeGemAllowanceIsRenewedOnceWhenTheShopOpensDaysLater) {
    BootWith();
    // The allowance is spent and its renewal falls due at a midnight two days and eight hours
    // before the shop is opened.
    SaveData::shopData->shopGemAdsRemainCount = 0;
    SaveData::shopData->shopGemAdsResetTime = Clock::FromDate(2024, 5, 5);
    clock.Set(Clock::FromDate(2024, 5, 7, 8, 0));
    ASSERT_NE(OpenShop(), nullptr);
    EXPECT_EQ(SaveData::shopData->shopGemAdsRemainCount, 3);
    // Missed days do not add up: the count is 3, not 6 or 9, and the next reset is the first
    // midnight after the opening rather than one already past.
    EXPECT_EQ(SaveData::shopData->shopGemAdsResetTime, Clock::FromDate(2024, 5, 8));
    EXPECT_TRUE(ActiveAt(kPage + "Gem/gemOn"));
}

TEST_F(ShopTest, APositionWithoutARowInTheTableIsLeftEmpty) {
    BootWith();
    // An empty list removes the rows of position 3 and adds none. It has to happen before the shop
    // opens and reads the table.
    SetDailyRows(3, {});
    // The capture must exist before the page opens, because the missing row is logged while the
    // slots are being filled.
    engine::ScopedLogCapture log;
    Popup_Shop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetDailyStoreItemIndex(3), 0);
    EXPECT_TRUE(log.Contains("no daily row for position 3")) << log.Text();
    EXPECT_FALSE(ActiveAt(Slot(3)));
    for (int position : {1, 2, 4, 5, 6}) {
        SCOPED_TRACE(position);
        // Either state will do: this checks that the other slots are shown, not whether they have
        // been sold.
        EXPECT_TRUE(ActiveAt(Slot(position, "buyon")) || ActiveAt(Slot(position, "buyoff")));
        EXPECT_GT(Pref(ShopDailySaleItem::SlotKey(position)), 0);
    }
    // Zero means "no row" both for the position emptied above and for one outside the six slots.
    EXPECT_EQ(shop->GetDailyStoreItemIndex(7), 0) << "no row has position 7 at all";
}

}  // namespace
}  // namespace screens_test
