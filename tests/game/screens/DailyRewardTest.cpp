// The daily login gift: each day's gifts and state around midnight, claiming the due day (the
// cycle wraps after day 7), and the countdown texts.
#include <string>

#include "ScreensTest.h"
#include "engine/core/Clock.h"
#include "engine/core/TimeSpan.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/BaseData.h"
#include "game/player/SaveData.h"
#include "game/screens/DailyGiftSlot.h"
#include "game/screens/Popup_DailyReward.h"
#include "game/screens/RemainTimeText.h"

namespace screens_test {
namespace {

const std::string kSlots = "PopupCanvas/Popup_DailyReward/Panel/Slots/";

// Days count from 1 here. Slot(3, "Clear") gives the path ending in
// Slots/Day3/DailyGiftSlot/Clear.
std::string Slot(int day, const std::string& child) {
    return kSlots + "Day" + std::to_string(day) + "/DailyGiftSlot/" + child;
}

class DailyRewardTest : public ScreensTest {
  protected:
    /// Enters the world with `claimed` days of the cycle taken and the next claim at `next`.
    void EnterWith(int claimed, engine::Ticks next) {
        // The lambda captures the parameters by reference, so it has to run before EnterWith
        // returns.
        EnterWorld([&] {
            SaveData::baseData->dailyGiftClaim = claimed;
            SaveData::baseData->dailyGiftNextTime = next;
        });
    }
    Popup_DailyReward* OpenGift() {
        auto* popup = Open<Popup_DailyReward>(E_POPUP::DailyReward);
        if (popup != nullptr) {
            popup->OpenPopup();
            // One frame passes before the slots are read. Null is returned when the popup did not
            // open, and callers assert on that.
            Frames(1);
        }
        return popup;
    }
    /// "clear", "claim", "time" or "none": which state mark day `day` shows.
    static std::string StateOf(int day) {
        const bool clear = ActiveAt(Slot(day, "Clear"));
        const bool claim = ActiveAt(Slot(day, "Claim"));
        const bool time = ActiveAt(Slot(day, "Time"));
        // The flags add up as numbers. More than one mark at a time gives a word no expectation
        // uses, so overlapping marks fail the test instead of being hidden by the order of the
        // checks below.
        if (clear + claim + time > 1) {
            return "several";
        }
        return clear ? "clear" : claim ? "claim" : time ? "time" : "none";
    }
    static BaseData& Base() { return *SaveData::baseData; }

    // The moment at which the next gift becomes due. The fixture's clock starts 14 hours earlier,
    // as the first countdown text shows.
    const engine::Ticks midnight = engine::Clock::FromDate(2024, 5, 5);
};

TEST_F(DailyRewardTest, TheDayAfterTheClaimedOnesWaitsForMidnightThenBecomesClaimable) {
    EnterWith(2, midnight);
    ASSERT_NE(OpenGift(), nullptr);
    // Indexed by day - 1. With two days claimed, days 1 and 2 are clear, day 3 carries the
    // countdown and later days show no mark.
    const char* before[] = {"clear", "clear", "time", "none", "none", "none", "none"};
    for (int day = 1; day <= 7; ++day) {
        EXPECT_EQ(StateOf(day), before[day - 1]) << "day " << day << " before midnight";
        EXPECT_EQ(TextAt(Slot(day, "Title/text_day")), "Day " + std::to_string(day));
    }
    EXPECT_EQ(TextAt(Slot(3, "Time/text_time")), "14H 00M") << "10:00 to midnight";

    // Under a minute is left, so the text has one unit instead of two.
    clock.Set(midnight - engine::Clock::TicksPerSecond * 59);
    Frames(1);
    EXPECT_EQ(TextAt(Slot(3, "Time/text_time")), "59S");

    // The popup stays open across midnight, and one frame is enough for day 3 to change from the
    // countdown to the claim mark.
    clock.Set(midnight + engine::Clock::TicksPerSecond);
    Frames(1);
    EXPECT_EQ(StateOf(3), "claim") << "the countdown's end redraws the day";
    EXPECT_EQ(StateOf(2), "clear");
    EXPECT_EQ(StateOf(4), "none");
}

TEST_F(DailyRewardTest, ReopeningAfterMidnightShowsTheClaimAtOnce) {
    EnterWith(2, midnight);
    Popup_DailyReward* popup = OpenGift();
    ASSERT_NE(popup, nullptr);
    // Closed before midnight, so no running countdown can redraw the day. The state has to be
    // worked out from the clock when the popup opens again.
    popup->ClosePopup(false);
    Frames(1);
    clock.Set(midnight + engine::Clock::TicksPerMinute);
    ASSERT_NE(OpenGift(), nullptr);
    EXPECT_EQ(StateOf(3), "claim");
}

TEST_F(DailyRewardTest, EachDayShowsItsGiftsInPlaceOrder) {
    EnterWith(0, midnight);
    ASSERT_NE(OpenGift(), nullptr);
    // Day 1 gives 10 fuel and 10000 gold; day 2 50 gems and 5 random pieces.
    struct Place {
        int day;
        int place;
        const char* sprite;
        const char* count;
    };
    // Each row gives day, place, sprite and amount text. Gifts fill the places from 0 without
    // gaps, and 10000 gold is shortened to 10k.
    const Place places[] = {{1, 0, "common_icon_oil", "10"},
                            {1, 1, "common_icon_gold", "10k"},
                            {2, 0, "common_icon_gem", "50"},
                            {2, 1, "common_icon_piece", "5"}};
    for (const Place& p : places) {
        const std::string gift = "Gifts/Gift" + std::to_string(p.place);
        EXPECT_TRUE(ActiveAt(Slot(p.day, gift))) << "day " << p.day << " place " << p.place;
        EXPECT_EQ(SpriteAt(Slot(p.day, gift + "/icon")), p.sprite);
        EXPECT_EQ(TextAt(Slot(p.day, gift + "/count")), p.count);
    }
    EXPECT_FALSE(ActiveAt(Slot(1, "Gifts/Gift2"))) << "two gifts leave the third place empty";
    EXPECT_FALSE(ActiveAt(Slot(2, "Gifts/Gift2")));
}

TEST_F(DailyRewardTest, ClaimingRecordsTheDayAndClosesThePopup) {
    // A due time one second in the past makes day 1 claimable while the clock itself stays before
    // midnight.
    EnterWith(0, clock.Now() - engine::Clock::TicksPerSecond);
    ASSERT_NE(OpenGift(), nullptr);
    ASSERT_EQ(StateOf(1), "claim");
    // The table counts days from 0, so row 0 is day 1.
    const DailyLoginGiftData* day1 = TableController::instance->dataTable->GetDailyGift(0);
    ASSERT_NE(day1, nullptr);
    // Taken before the tap, because claiming credits the gifts as the reward popup is shown.
    const int gems = Base().curGem;
    const std::int64_t gold = Base().curGold;
    ASSERT_TRUE(Tap(Slot(1, "Claim")));
    Frames(1);
    EXPECT_EQ(Base().dailyGiftClaim, 1);
    EXPECT_EQ(Base().dailyGiftNextTime, midnight) << "the next gift waits for midnight";
    EXPECT_FALSE(ActiveAt("PopupCanvas/Popup_DailyReward"));
    EXPECT_TRUE(ActiveAt("PopupCanvas/Popup_CommonReward")) << "the gifts are shown";
    EXPECT_EQ(Base().curGem, gems + day1->redgem) << "and credited";
    EXPECT_EQ(Base().curGold, gold + day1->gold);
    // Keeps the two balance checks meaningful: with no gems and no gold in the row they would hold
    // without any crediting.
    ASSERT_TRUE(day1->redgem > 0 || day1->gold > 0) << "the first day gives gems or gold";
    // Puts away the reward popup so that the gift popup can be opened again on the same day.
    PopupController::instance->CurPopupOpen()->ClosePopup(false);

    ASSERT_NE(OpenGift(), nullptr);
    // Nothing can be claimed twice on one day: day 1 is now clear and day 2 counts down to
    // midnight.
    EXPECT_EQ(StateOf(1), "clear");
    EXPECT_EQ(StateOf(2), "time");
}

TEST_F(DailyRewardTest, ClaimingDaySevenStartsTheCycleAgain) {
    // Six days are claimed, so day 7 is due.
    EnterWith(6, clock.Now() - engine::Clock::TicksPerSecond);
    ASSERT_NE(OpenGift(), nullptr);
    ASSERT_EQ(StateOf(7), "claim");
    ASSERT_TRUE(Tap(Slot(7, "Claim")));
    Frames(1);
    // The counter goes from 6 back to 0 and never rests at 7, so a fresh cycle looks the same as a
    // player who has claimed nothing.
    EXPECT_EQ(Base().dailyGiftClaim, 0);
    EXPECT_EQ(Base().dailyGiftNextTime, midnight);

    ASSERT_NE(OpenGift(), nullptr);
    EXPECT_EQ(StateOf(1), "time") << "day 1 is next, from midnight";
    // The clear marks of the finished cycle must be gone as well, not only that of day 7.
    for (int day = 2; day <= 7; ++day) {
        EXPECT_EQ(StateOf(day), "none") << "day " << day << " of the new cycle";
    }
    clock.Set(midnight + engine::Clock::TicksPerSecond);
    Frames(1);
    EXPECT_EQ(StateOf(1), "claim");
}

TEST_F(DailyRewardTest, ADayWithMoreGiftsThanPlacesGrantsAndRecordsNothing) {
    EnterWith(1, clock.Now() - engine::Clock::TicksPerSecond);
    // Key 1 is day 2. The pointer leads into the table itself, so writing through it changes what
    // the popup reads and has to happen before the popup opens. The new row has gems, fuel, gold
    // and pieces, four kinds for three places.
    DailyLoginGiftData* day2 = TableController::instance->dataTable->dic_DailyGiftData.find(1);
    ASSERT_NE(day2, nullptr);
    *day2 = DailyLoginGiftData{1, 10, 10, 1000, 3, 1};
    Popup_DailyReward* popup = OpenGift();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(ActiveAt(Slot(2, "Claim"))) << "the slot stops filling at the fourth gift";
    const engine::Ticks next = Base().dailyGiftNextTime;
    // Called directly, since the claim mark is not shown and there is nothing to tap.
    popup->Onclick_Claim();
    Frames(1);
    // Neither the day nor the due time moves, so the same day stays due.
    EXPECT_EQ(Base().dailyGiftClaim, 1);
    EXPECT_EQ(Base().dailyGiftNextTime, next);
    EXPECT_FALSE(ActiveAt("PopupCanvas/Popup_DailyReward")) << "the popup still closes";
}

TEST(DailyGiftListTest, GiftsBecomeRewardLinesInOrderWithTheTankKindDrawnForPieces) {
    // The fields after the row number are gems, fuel, gold, pieces and the random row. Fuel and
    // gold are 0 here and produce no line, so the pieces follow the gems directly.
    const DailyLoginGiftData gemsAndPieces{1, 50, 0, 0, 5, 99};  // no random row 99: kind 0
    const auto list = Popup_DailyReward::GetGiftList(gemsAndPieces);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].type, ConstValue::ITEM_TYPE::REDJAM);
    EXPECT_EQ((*list)[0].value, 50);
    EXPECT_EQ((*list)[1].type, ConstValue::ITEM_TYPE::PIECE);
    EXPECT_EQ((*list)[1].value, 5);
    EXPECT_EQ((*list)[1].tankType, 0);

    // Three kinds are the most that fit, and they come out as gems, fuel, gold.
    const auto three = Popup_DailyReward::GetGiftList({0, 1, 2, 3, 0, 0});
    ASSERT_TRUE(three.has_value());
    ASSERT_EQ(three->size(), 3u);
    EXPECT_EQ((*three)[1].type, ConstValue::ITEM_TYPE::FUEL);
    EXPECT_EQ((*three)[2].type, ConstValue::ITEM_TYPE::GOLD);
    EXPECT_EQ((*three)[2].value, 3);

    // A fourth kind gives no list at all instead of a shortened one, so a caller cannot hand out
    // part of a day's gifts by mistake.
    EXPECT_FALSE(Popup_DailyReward::GetGiftList({0, 1, 2, 3, 4, 0}).has_value())
        << "four kinds of gift";
}

TEST(RemainTimeTextTest, TheTwoLargestUnitsInTwoDigits) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Smaller units are cut off, not rounded: 5415 seconds are 1 hour, 30 minutes and 15 seconds,
    // shown as 01H 30M. 90000 is 86400 + 3600, so 01D 01H. A second unit of zero is still written,
    // as in 01H 00M, and a negative time reads as zero.
    const Case cases[] = {{5415, "01H 30M"}, {90000, "01D 01H"}, {59, "59S"},
                          {125, "02M 05S"},  {3600, "01H 00M"},  {86400 * 12 + 3600 * 5, "12D 05H"},
                          {0, "00S"},        {-30, "00S"}};
    for (const Case& c : cases) {
        EXPECT_EQ(RemainTimeText::TimeText(engine::TimeSpan::FromSeconds(c.seconds)), c.text)
            << c.seconds << " s";
    }
}

}  // namespace
}  // namespace screens_test
