// The fuel shop as a player uses it: fuel for gems, fuel for adverts with the daily allowance and
// its renewal at midnight, and the recharge countdown of the world screen.
#include <gtest/gtest.h>

#include <string>

#include "ShopFixture.h"
#include "engine/core/Clock.h"
#include "engine/ui/Text.h"
#include "game/data/ConstValue.h"
#include "game/screens/FuelTimeText.h"
#include "game/screens/Popup_FuelShop.h"

namespace screens_test {
namespace {

using engine::AdvertShowResult;
using engine::Clock;

const std::string kPanel = "PopupCanvas/Popup_FuelShop/Panel/";
// Written without the leading "PopupCanvas/" because TapWithAdvert is given it in this form; the
// ActiveAt checks put the canvas name in front themselves.
const std::string kAdOn = "Popup_FuelShop/Panel/AdCard/buyAdsOn";

class FuelShopTest : public ShopFixture {
  protected:
    // Opens the shop through the fixture's page helper; the tests assert that the result is not
    // null before they touch the panel.
    Popup_FuelShop* OpenFuelShop() { return OpenPage<Popup_FuelShop>(E_POPUP::FuelShop); }
};

TEST_F(FuelShopTest, ThirtyFuelForAHundredGems) {
    const struct Case {
        int gems;
        int fuel;
        int fuelAfter;
        int gemsAfter;
        std::string warning;
    } cases[] = {
        {100, 49, 79, 0, "Fuel refilled!"},  // bought fuel goes past the maximum of 50
        {250, 0, 30, 150, "Fuel refilled!"},
        {99, 10, 10, 99, "You can't afford that yet."},
    };
    // The first two rows can pay: 49 + 30 = 79 fuel and 100 - 100 = 0 gems, then 0 + 30 = 30 and
    // 250 - 100 = 150. The third is one gem short and must leave both balances as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gems);
        Restart();
        // Made inside the loop, after Restart(), so that it taps in the game of this case.
        engine::InputDriver tapper{*engine};
        BootWith([&](BaseData& wallet) {
            wallet.curGem = c.gems;
            wallet.curFuel = c.fuel;
        });
        const engine::Ticks clockBefore = Wallet().fuelLastChargeTime;
        // Counts how often the listeners of the recharge clock are called. A purchase must call
        // them once although the clock's value stays the same, which is why the value and the
        // count are checked separately.
        int told = 0;
        auto& fuelClock = SaveData::baseData->fuelLastChargeTimeValue.onNotify();
        const ListenerKey listening = fuelClock.Add([&told](const engine::Ticks&) { ++told; });
        ASSERT_NE(OpenFuelShop(), nullptr);
        EXPECT_EQ(TextAt(kPanel + "GemCard/text_gem_chargeCount"), "X30");
        ASSERT_TRUE(tapper.TapOn(kPanel + "GemCard/buyGem"));
        tapper.Run();
        // With 99 gems the question never opens, so there is no yes button to press and the
        // warning follows the first tap directly.
        if (c.gems >= 100) {
            // Nothing is paid before the player says yes.
            EXPECT_EQ(TextAt("PopupCanvas/Popup_Common/Panel/text_contents"),
                      "Buy 30 fuel for 100 gems?");
            EXPECT_EQ(Wallet().curGem, c.gems);
            ASSERT_TRUE(tapper.TapOn("PopupCanvas/Popup_Common/Panel/yes"));
            tapper.Run();
            Frames(2);  // the purchase follows once the question has closed
        }
        EXPECT_EQ(Wallet().curFuel, c.fuelAfter);
        EXPECT_EQ(Wallet().curGem, c.gemsAfter);
        EXPECT_EQ(WarningText(), c.warning);
        EXPECT_EQ(Wallet().fuelLastChargeTime, clockBefore) << "the recharge clock is not moved";
        EXPECT_EQ(told, c.fuelAfter != c.fuel ? 1 : 0) << "the fuel displays are told once";
        // The listener writes to `told` by reference, and `told` ends with this round, so the
        // listener is taken off first.
        fuelClock.Remove(listening);
    }
}

// Starts from no fuel so that the total at the end counts the adverts: one here and four in the
// loop, at 5 fuel apiece, make 25.
TEST_F(FuelShopTest, FiveAdvertsADayTenMinutesApartRenewedAtMidnight) {
    BootWith([](BaseData& wallet) { wallet.curFuel = 0; });
    ASSERT_NE(OpenFuelShop(), nullptr);
    EXPECT_EQ(TextAt(kPanel + "AdCard/text_ads_chargeCount"), "X5");
    EXPECT_EQ(TextAt(kPanel + "text_remainCount"), "Left today : 5");

    // Skipped: nothing changes.
    ASSERT_TRUE(TapWithAdvert(kAdOn, AdvertShowResult::Skipped));
    EXPECT_EQ(Wallet().curFuel, 0);
    EXPECT_EQ(Wallet().fuelAdsRemainCount, 5);

    ASSERT_TRUE(TapWithAdvert(kAdOn, AdvertShowResult::Finished));
    EXPECT_EQ(Wallet().curFuel, 5);
    EXPECT_EQ(Wallet().fuelAdsRemainCount, 4);
    EXPECT_EQ(TextAt(kPanel + "text_remainCount"), "Left today : 4");
    EXPECT_FALSE(ActiveAt("PopupCanvas/" + kAdOn));
    EXPECT_TRUE(ActiveAt(kPanel + "AdCard/buyAdsOff"));
    EXPECT_EQ(TextAt(kPanel + "AdCard/buyAdsOff/text_remainTime"), "10:00");
    WaitOutWarning();

    // Five minutes later a tap does nothing and the countdown shows the rest.
    clock.Advance(engine::TimeSpan::FromMinutes(5));
    Frames(1);
    // An advert that would pay is made ready on purpose: if the tap on the switched-off button did
    // start one, the fuel would rise above 5 and the next check would fail.
    ads.SetNextOutcome(AdvertShowResult::Finished);
    ASSERT_TRUE(Tap(kPanel + "AdCard/buyAdsOff"));
    Frames(3);
    EXPECT_EQ(Wallet().curFuel, 5);
    EXPECT_EQ(TextAt(kPanel + "AdCard/buyAdsOff/text_remainTime"), "05:00");

    // Four adverts remain after the first, so the allowance is counted down 3, 2, 1, 0. Ten more
    // minutes are enough in every round; in the first, five have already passed.
    for (int left = 3; left >= 0; --left) {
        SCOPED_TRACE(left);
        clock.Advance(engine::TimeSpan::FromMinutes(10));
        Frames(1);
        ASSERT_TRUE(ActiveAt("PopupCanvas/" + kAdOn));
        ASSERT_TRUE(TapWithAdvert(kAdOn, AdvertShowResult::Finished));
        EXPECT_EQ(Wallet().fuelAdsRemainCount, left);
        WaitOutWarning();
    }
    EXPECT_EQ(Wallet().curFuel, 25);

    // None left today: off, counting down to midnight, whatever the ten minutes say.
    clock.Set(Clock::FromDate(2024, 5, 4, 23, 0, 0));
    Frames(1);
    EXPECT_FALSE(ActiveAt("PopupCanvas/" + kAdOn));
    EXPECT_EQ(TextAt(kPanel + "AdCard/buyAdsOff/text_remainTime"), "01:00:00");
    EXPECT_EQ(TextAt(kPanel + "text_remainCount"), "Left today : 0");

    // One second past midnight a single frame renews the allowance while the popup stays open; it
    // need not be reopened.
    clock.Set(Clock::FromDate(2024, 5, 5, 0, 0, 1));
    Frames(1);
    EXPECT_EQ(Wallet().fuelAdsRemainCount, 5);
    EXPECT_TRUE(ActiveAt("PopupCanvas/" + kAdOn));
    EXPECT_EQ(TextAt(kPanel + "text_remainCount"), "Left today : 5");
}

// The renewal was due on 5 May and the shop opens on 9 May. The missed days do not add up: the
// allowance is 5, and the next renewal is the midnight after the present time, 10 May, not 6 May.
TEST_F(FuelShopTest, OpeningDaysLaterRenewsTheAllowanceOnce) {
    BootWith([](BaseData& wallet) {
        wallet.fuelAdsRemainCount = 0;
        wallet.fuelAdsNextResetTime = Clock::FromDate(2024, 5, 5);
    });
    clock.Set(Clock::FromDate(2024, 5, 9, 7, 30));
    ASSERT_NE(OpenFuelShop(), nullptr);
    EXPECT_EQ(Wallet().fuelAdsRemainCount, 5);
    EXPECT_EQ(Wallet().fuelAdsNextResetTime, Clock::FromDate(2024, 5, 10));
    EXPECT_TRUE(ActiveAt("PopupCanvas/" + kAdOn));
}

TEST_F(FuelShopTest, TheCloseButtonClosesAndPutsTheBlockUnderTheRest) {
    BootWith();
    ASSERT_NE(OpenFuelShop(), nullptr);
    ASSERT_TRUE(Tap(kPanel + "close"));
    EXPECT_FALSE(PopupController::instance->IsPopupOpen());
    EXPECT_FALSE(ActiveAt("PopupCanvas/Popup_FuelShop"));
    EXPECT_EQ(PopupController::instance->Block()->GetTransform().SiblingIndex(), 0);
}

class FuelTimeTextTest : public ShopFixture {
  protected:
    /// A recharge countdown like the world screen's, switched on.
    engine::Text* ShowCountdown() {
        // The object is made inactive so that the component has its text before it first runs; the
        // frame after switching it on lets it write the countdown.
        engine::SceneObject* object = Make("FuelChargeTime", nullptr, false);
        auto* text = object->AddComponent<engine::Text>();
        object->AddComponent<FuelTimeText>()->text_fuelChargeTime = text;
        object->SetActive(true);
        Frames(1);
        return text;
    }
};

TEST_F(FuelTimeTextTest, CountsDownToTheNextUnitAndCreditsIt) {
    const engine::Ticks start = clock.Now();
    // A unit takes 360 seconds. With 100 already run, 260 are left, which is 04:20.
    BootWith([start](BaseData& wallet) {
        wallet.curFuel = 10;
        wallet.fuelLastChargeTime = Clock::AddSeconds(start, -100);
    });
    engine::Text* text = ShowCountdown();
    EXPECT_EQ(text->GetText(), "04:20");
    EXPECT_EQ(Wallet().curFuel, 10);

    clock.AdvanceSeconds(259);
    Frames(1);
    EXPECT_EQ(text->GetText(), "00:01");
    clock.AdvanceSeconds(1);
    Frames(1);
    EXPECT_EQ(Wallet().curFuel, 11) << "the unit is credited when its interval ends";
    // The credit and the new countdown are checked a frame apart: the full 06:00 is expected on
    // the frame after the unit is added.
    Frames(1);
    EXPECT_EQ(text->GetText(), "06:00");
}

TEST_F(FuelTimeTextTest, CreditsTheUnitsEarnedWhileAwayWhenShown) {
    const engine::Ticks start = clock.Now();
    // 1000 seconds hold two whole intervals of 360 and 280 more, so 10 fuel becomes 12 and 360 -
    // 280 = 80 seconds remain.
    BootWith([start](BaseData& wallet) {
        wallet.curFuel = 10;
        wallet.fuelLastChargeTime = Clock::AddSeconds(start, -1000);
    });
    engine::Text* text = ShowCountdown();
    EXPECT_EQ(Wallet().curFuel, 12);
    EXPECT_EQ(text->GetText(), "01:20");  // 280 s of the interval had run
}

TEST_F(FuelTimeTextTest, LeavesTheTextAloneAtFullFuel) {
    // At the maximum there is nothing to count down to. The marker text is set before the object
    // is switched on, so any write by the component during the three frames would replace it.
    BootWith([](BaseData& wallet) { wallet.curFuel = ConstValue::FUEL_MAX; });
    engine::SceneObject* object = Make("FuelChargeTime", nullptr, false);
    auto* text = object->AddComponent<engine::Text>();
    text->SetText("full");
    object->AddComponent<FuelTimeText>()->text_fuelChargeTime = text;
    object->SetActive(true);
    Frames(3);
    EXPECT_EQ(text->GetText(), "full");
}

}  // namespace
}  // namespace screens_test
