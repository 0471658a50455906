// The battle's working balance as the player meets it: random tank prices, refused purchases,
// refunds, reinforcement prices, kill gold and the in/out figure.
#include <gtest/gtest.h>

#include "BattleTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/EnemyController.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankController.h"
#include "game/battle/MyTankParent.h"
#include "game/battle/TankBlock.h"
#include "game/battle/TankUpgradeButton.h"
#include "game/battle/UIController.h"
#include "game/combat/MyTank.h"
#include "game/combat/TankInfo.h"
#include "game/data/ConstValue.h"
#include "game/player/SaveData.h"

namespace battle_test {
namespace {

// These paths follow the scene's object tree, so renaming or moving one of the objects there means
// changing them here.
constexpr const char* kRandomFee = "UICanvas/UIPanel/BottomUI/RandomButton/feebg/feetext";
constexpr const char* kLackNotice = "UICanvas/UIPanel/BottomUI/RandomButton/LackGoldMessageBox";
constexpr const char* kInOut = "UICanvas/UIPanel/TopUI/SubInfo/InputGold/in_output";
constexpr const char* kBalance = "UICanvas/UIPanel/TopUI/GoldInfo/BackBG/GoldText";

// Sets the new player's saved gold to exactly `gold` before the battle starts.
std::function<void()> SavedGold(std::int64_t gold) {
    // SetGold takes a change, not a new total, so the difference is passed: for 9999 with 100000
    // saved that is -90001. The amount is captured by value because the function runs later, when
    // the battle is being set up.
    return [gold] { ASSERT_TRUE(SaveData::baseData->SetGold(gold - SaveData::baseData->curGold)); };
}

class BattleEconomyTest : public BattleTest {};

TEST_F(BattleEconomyTest, SevenTanksAreFreeThenEachCostsTenThousandMore) {
    StartBattle();
    const std::int64_t start = Game().tempGameBalance;
    EXPECT_EQ(start, SaveData::baseData->curGold);
    EXPECT_EQ(TextAt(kRandomFee), "0");
    EXPECT_EQ(SpriteAt(kRefundButton), UIController::DisableButtonImageString);

    // The price of each purchase in order. The nine add up to 30000, which takes the starting
    // 100000 down to the 70,000 checked below.
    const std::int64_t expectedFee[] = {0, 0, 0, 0, 0, 0, 0, 10000, 20000};
    std::int64_t paid = 0;
    for (int purchase = 0; purchase < 9; ++purchase) {
        // Read before the purchase, since buying moves the price on to the next tank.
        EXPECT_EQ(Game().nextTankFee(), expectedFee[purchase]) << "purchase " << purchase + 1;
        BuyTank();
        paid += expectedFee[purchase];
        EXPECT_EQ(static_cast<int>(FullCells().size()), purchase + 1);
        EXPECT_EQ(Game().tempGameBalance, start - paid) << "purchase " << purchase + 1;
    }
    EXPECT_EQ(Game().createRandomTank(), 9);
    // Despite its name this is the gold spent on tanks, while createRandomTank is the number
    // bought. The sum paid happens to equal the price of the tenth tank, which the next line
    // checks.
    EXPECT_EQ(Game().createTankCount(), 30000);
    EXPECT_EQ(TextAt(kRandomFee), "30,000");
    EXPECT_EQ(TextAt(kBalance), "70,000");
    // Every deck kind's button counts its own tanks; together they count the grid.
    int counted = 0;
    for (const TankUpgradeButton* button : Hud().tankReinforceButton()) {
        counted += button->tankCountValue();
    }
    EXPECT_EQ(counted, 9);
    // No enemy had reached the grid yet: the balance is the purchases alone.
    EXPECT_LT(Game().elapsedTime, 2.0f);
}

TEST_F(BattleEconomyTest, AnEighthTankThatTheBalanceDoesNotCoverIsRefusedAndNotCounted) {
    // One gold short of the first price that is not zero.
    StartBattle(1, SavedGold(9999));
    for (int purchase = 0; purchase < 7; ++purchase) {
        BuyTank();
    }
    // The notice and the disabled button must appear as soon as the seventh tank is bought, before
    // the player tries for an eighth.
    EXPECT_EQ(TextAt(kRandomFee), "10,000");
    EXPECT_TRUE(engine::InputDriver::FindByPath(kLackNotice)->ActiveSelf());
    EXPECT_EQ(SpriteAt(kRandomButton), UIController::DisableButtonImageString);

    // The refused tap must leave every figure alone: seven tanks, nothing spent, and an in/out
    // figure still at zero.
    BuyTank();
    EXPECT_EQ(FullCells().size(), 7u);
    EXPECT_EQ(Game().createRandomTank(), 7);
    EXPECT_EQ(Game().createTankCount(), 0);
    EXPECT_EQ(Game().tempGameBalance, 9999);
    EXPECT_EQ(Hud().inOutBalance(), 0);
}

TEST_F(BattleEconomyTest, AFullGridTakesNoTankAndNoFee) {
    // Enough that gold is never the limit: the eight paid tanks cost 10000 up to 80000, 360000
    // together, which leaves 640000 against a next price of 90000. Only the full grid can refuse
    // the sixteenth tank.
    StartBattle(1, SavedGold(1000000));
    const int cells = Grid().rowCount * Grid().columnCount;
    ASSERT_EQ(cells, 15);
    for (int purchase = 0; purchase < cells; ++purchase) {
        BuyTank();
    }
    ASSERT_EQ(static_cast<int>(FullCells().size()), cells);
    // Taken after the grid is full, so the checks below see the effect of the extra tap alone.
    const std::int64_t balance = Game().tempGameBalance;
    const std::int64_t fees = Game().createTankCount();
    BuyTank();
    EXPECT_EQ(Game().createRandomTank(), cells);
    EXPECT_EQ(Game().createTankCount(), fees);
    EXPECT_EQ(Game().tempGameBalance, balance);
}

TEST_F(BattleEconomyTest, RefundTakesTheSelectedTankOffForFiveThousand) {
    StartBattle();
    BuyTank();
    BuyTank();
    // Without a selection the refund button does nothing.
    ASSERT_TRUE(driver.TapOn(kRefundButton));
    Play();
    EXPECT_EQ(FullCells().size(), 2u);

    TankBlock* cell = FullCells().front();
    MyTank* tank = TankIn(cell);
    // The kind is noted while the tank is still on the grid, because the button's count is looked
    // up by it after the refund.
    const int kind = tank->tankinfo()->tankBaseData.tankindex;
    // Both tanks may be of the same kind, so the test expects one less than this count rather than
    // zero.
    const int before = UpgradeButtonOf(kind)->tankCountValue();
    const std::int64_t balance = Game().tempGameBalance;
    Tap(cell);
    EXPECT_EQ(Hud().selectTank(), tank);
    EXPECT_EQ(SpriteAt(kRefundButton), UIController::EnableRefundButtonImageString);
    EXPECT_TRUE(cell->myTank()->selectImage()->GetObject().ActiveSelf());

    ASSERT_TRUE(driver.TapOn(kRefundButton));
    Play();
    EXPECT_EQ(FullCells().size(), 1u);
    // The cell outlives its tank and goes back to empty, ready to hold another.
    EXPECT_EQ(cell->tankblockState(), TankBlock::E_TANKBLOCK_STATE::E_EMPTY);
    EXPECT_EQ(Game().tempGameBalance, balance + ConstValue::REFUND_AMOUNT);
    EXPECT_EQ(UpgradeButtonOf(kind)->tankCountValue(), before - 1);
    EXPECT_EQ(Hud().selectTank(), nullptr);
    EXPECT_EQ(SpriteAt(kRefundButton), UIController::DisableButtonImageString);
}

TEST_F(BattleEconomyTest, ReinforcingOneKindCostsOneTwoAndThreeHundredThousandThenNothing) {
    // The three steps cost 600000 together, which leaves 400000. The first tank is free and takes
    // nothing from this.
    StartBattle(1, SavedGold(1000000));
    BuyTank();
    MyTank* tank = TankIn(FullCells().front());
    const int kind = tank->tankinfo()->tankBaseData.tankindex;
    TankUpgradeButton* button = UpgradeButtonOf(kind);
    ASSERT_NE(button, nullptr);
    const std::string path = button->GetObject().Path();
    EXPECT_EQ(button->tankReinforceCount->GetText(), "UP.0");
    EXPECT_EQ(button->tankUpgradeFee->GetText(), "100,000");

    const std::int64_t start = Game().tempGameBalance;
    const std::int64_t fees[] = {100000, 200000, 300000};
    std::int64_t paid = 0;
    std::int32_t damage = tank->attackDamage();
    // The fourth press goes past the last step: the level stays at 3 through std::min, and neither
    // the gold spent nor the balance may move.
    for (int press = 0; press < 4; ++press) {
        ASSERT_TRUE(driver.TapOn(path));
        Play();
        if (press < 3) {
            paid += fees[press];
            // The tank was placed before the reinforcement, so this also shows that tanks already
            // on the grid get stronger.
            EXPECT_GT(tank->attackDamage(), damage) << "press " << press + 1;
            damage = tank->attackDamage();
        }
        EXPECT_EQ(Game().GetTankReinforceValue(kind), std::min(press + 1, 3));
        EXPECT_EQ(Game().usedReinforce(), paid);
        EXPECT_EQ(Game().tempGameBalance, start - paid) << "press " << press + 1;
    }
    // `damage` was last updated on the third press, so equality here means that the fourth added
    // nothing.
    EXPECT_EQ(tank->attackDamage(), damage);
    EXPECT_EQ(button->tankReinforceCount->GetText(), "UP.3");
    EXPECT_EQ(button->tankUpgradeFee->GetText(), "Max");
    // The cover marks a price the balance cannot meet, and a kind at its maximum does not show it
    // here.
    EXPECT_FALSE(button->_block->ActiveSelf());
}

TEST_F(BattleEconomyTest, AReinforcementTheBalanceDoesNotCoverIsRefusedAndCovered) {
    // One gold short of the first step's 100000. The free first tank leaves the sum untouched, so
    // the cover is already up before the button is tapped.
    StartBattle(1, SavedGold(99999));
    BuyTank();
    const int kind = TankIn(FullCells().front())->tankinfo()->tankBaseData.tankindex;
    TankUpgradeButton* button = UpgradeButtonOf(kind);
    EXPECT_TRUE(button->_block->ActiveSelf());
    ASSERT_TRUE(driver.TapOn(button->GetObject().Path()));
    Play();
    EXPECT_EQ(Game().GetTankReinforceValue(kind), 0);
    EXPECT_EQ(Game().tempGameBalance, 99999);
}

TEST_F(BattleEconomyTest, AKillPaysElevenHundredAndTheInOutFigureFollowsTheBalance) {
    StartBattle();
    EXPECT_EQ(TextAt(kInOut), "+  0");
    const std::int64_t balance = Game().tempGameBalance;
    KillOne();  // no tank on the grid yet: this is the only kill
    EXPECT_EQ(Enemies().enemyDestroyCount(), 1);
    EXPECT_EQ(Game().tempGameBalance, balance + ConstValue::MONSTER_KILL_GOLD);
    // This figure has no thousands separators, unlike the prices and the balance.
    EXPECT_EQ(TextAt(kInOut), "+  1100");
    // Kept for the second colour check below, after the figure has turned negative.
    auto* inOut = engine::InputDriver::FindByPath(kInOut)->GetComponent<engine::Text>();
    EXPECT_EQ(inOut->GetColor(), ConstValue::UPPERCOLOR);

    // Seven free tanks and one for 10000, bought faster than a new tank fires.
    for (int purchase = 0; purchase < 8; ++purchase) {
        BuyTank();
    }
    // Stops the test if another enemy has died meanwhile, since its 1100 would upset the sum: 1100
    // - 10000 = -8900.
    ASSERT_EQ(Enemies().enemyDestroyCount(), 1);
    EXPECT_EQ(Hud().inOutBalance(), 1100 - 10000);
    EXPECT_EQ(TextAt(kInOut), "-  8900");
    EXPECT_EQ(inOut->GetColor(), ConstValue::LOWERCOLOR);
}

TEST(InOutTextTest, SignTwoSpacesAndAtMostSevenDigits) {
    // Up to seven digits are written in full, as with 1234567. From eight on the number is rounded
    // to seven significant digits with an exponent: 12345678 becomes 1.234568E+07. The sign is
    // written apart from the number, so a negative balance shows the same digits as its positive
    // twin.
    const struct {
        std::int64_t balance;
        const char* text;
    } cases[] = {
        {0, "+  0"},
        {1100, "+  1100"},
        {-8900, "-  8900"},
        {-100000, "-  100000"},
        {1234567, "+  1234567"},
        {12345678, "+  1.234568E+07"},
        {16777217, "+  1.677722E+07"},
        {103066444, "+  1.030664E+08"},
        {-103066444, "-  1.030664E+08"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UIController::InOutText(c.balance), c.text) << c.balance;
    }
}

}  // namespace
}  // namespace battle_test
