// How a battle ends: the last kill wins with stars from the finish time and pays the result into
// the saved wallet; running out of time loses and pays nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/app/InputDriver.h"
#include "engine/core/SceneObject.h"

#include "BattleTest.h"
#include "engine/core/Time.h"
#include "game/app/MainController.h"
#include "game/battle/BattleReport.h"
#include "game/battle/EnemyController.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankController.h"
#include "game/battle/TankBlock.h"
#include "game/battle/UIController.h"
#include "game/data/ConstValue.h"
#include "game/player/SaveData.h"
#include "game/player/UserInfo.h"
#include "game/screens/BattleReportView.h"
#include "game/screens/Popup_Result.h"
#include "game/ui/PopupController.h"

namespace battle_test {
namespace {

using E_GAMESTATE = GameController::E_GAMESTATE;

class BattleResultTest : public BattleTest {
  protected:
    /// Runs until the battle has its result; false when it never came.
    bool RunToResult() {
        return RunUntil([] {
                   return Game().gameState() == E_GAMESTATE::E_SUC ||
                          Game().gameState() == E_GAMESTATE::E_FAIL;
               }) >= 0;
    }
    /// Selects the tank of a cell and presses the refund button.
    /// The stage rewards of the victory popup on screen, of one kind, summed.
    static std::int64_t RewardsShown(ConstValue::ITEM_TYPE type) {
        auto* popup = dynamic_cast<Popup_Result*>(PopupController::instance->CurPopupOpen());
        EXPECT_NE(popup, nullptr) << "no victory popup";
        std::int64_t sum = 0;
        for (const RewardItem& item :
             popup != nullptr ? popup->rewardList() : std::vector<RewardItem>{}) {
            sum += item.type == type ? item.value : 0;
        }
        return sum;
    }
    void Refund(TankBlock* cell) {
        Tap(cell);
        ASSERT_TRUE(driver.TapOn(kRefundButton));
        Play();
    }
};

TEST_F(BattleResultTest, TheLastKillWinsAndPaysKillsRefundsAndFeesIntoTheSavedGold) {
    StartBattle();
    const std::int64_t savedBefore = SaveData::baseData->curGold;
    for (int purchase = 0; purchase < 9; ++purchase) {
        BuyTank();  // seven free, then 10000 and 20000
    }
    KillAllBut(0);
    ASSERT_EQ(Game().endTime, Game().elapsedTime);
    EXPECT_TRUE(Game().bPause);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 0.6f);
    ASSERT_TRUE(RunToResult());
    ASSERT_EQ(Game().gameState(), E_GAMESTATE::E_SUC);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.0f);

    const int kills = Enemies().totalEnemiesCount;
    const std::int64_t onGrid = static_cast<std::int64_t>(FullCells().size());
    const std::vector<std::int64_t> expected = {kills * 1100LL, onGrid * 5000, -30000, 0,
                                                kills * 1100LL + onGrid * 5000 - 30000};
    EXPECT_EQ(Game().lastResultValues(), expected);
    // The victory popup pays the stage rewards on top.
    EXPECT_EQ(SaveData::baseData->curGold,
              savedBefore + expected[4] + RewardsShown(ConstValue::ITEM_TYPE::GOLD));
    EXPECT_EQ(Game().lastStar(), GameController::StarsForTime(Game().endTime));
    EXPECT_EQ(MainController::instance->userInfo()->GetStageClearCount(0), Game().lastStar());
    EXPECT_EQ(SaveData::baseData->userExp, 10);  // stage 1's experience
}

TEST_F(BattleResultTest, StarsComeFromTheWholeSecondsOfTheFinishTime) {
    const struct {
        float endTime;
        int stars;
    } cases[] = {{70.9f, 3}, {71.0f, 2}, {80.5f, 2}, {81.0f, 1}};
    StartBattle();
    bool first = true;
    for (const auto& c : cases) {
        if (!first) {
            Game().OnEvent_Retry();
            ASSERT_GE(RunUntil([] { return Game().gameState() == E_GAMESTATE::E_PLAY; }), 0);
        }
        first = false;
        KillAllBut(1);
        SetClock(c.endTime);
        Kill(*LivingEnemies().front());
        EXPECT_FLOAT_EQ(Game().endTime, c.endTime);
        ASSERT_TRUE(RunToResult());
        EXPECT_EQ(Game().lastStar(), c.stars) << "finish at " << c.endTime;
    }
    // The best result of the stage is kept.
    EXPECT_EQ(MainController::instance->userInfo()->GetStageClearCount(0), 3);
    const int cases90[][2] = {{90, 1}, {91, 0}, {0, 3}, {70, 3}, {80, 2}};
    for (const auto& c : cases90) {
        EXPECT_EQ(GameController::StarsForTime(static_cast<float>(c[0])), c[1]) << c[0];
    }
}

TEST_F(BattleResultTest, RunningOutOfTimeLosesAndLeavesTheSavedGoldAsItWas) {
    StartBattle();
    const std::int64_t savedBefore = SaveData::baseData->curGold;
    for (int purchase = 0; purchase < 8; ++purchase) {
        BuyTank();
    }
    KillOne();
    ASSERT_NE(Game().tempGameBalance, savedBefore);
    SetClock(ConstValue::PLAYTIME - 0.05f);
    ASSERT_TRUE(RunToResult());
    EXPECT_EQ(Game().gameState(), E_GAMESTATE::E_FAIL);
    EXPECT_TRUE(Game().bPause);
    EXPECT_EQ(SaveData::baseData->curGold, savedBefore);
    EXPECT_EQ(MainController::instance->userInfo()->GetStageClearCount(0), -1);
    EXPECT_EQ(SaveData::baseData->userExp, 0);
    EXPECT_TRUE(Game().lastResultValues().empty());
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.0f);
    EXPECT_EQ(TextAt("UICanvas/UIPanel/TopUI/Stageinfo/SpareTime"), "0");
}

TEST_F(BattleResultTest, ANegativeTotalBeyondTheSavedGoldIsNotPaidButLevelRewardsAre) {
    StartBattle(1, [] {
        ASSERT_TRUE(SaveData::baseData->SetGold(20000 - SaveData::baseData->curGold));
        SaveData::baseData->AddUserExp(25);  // stage 1's 10 experience reach level 2
    });
    const int gemsBefore = SaveData::baseData->curGem;
    // Refunds during the battle add to the working balance but not to the result, so the
    // fees can outgrow the saved gold.
    for (int purchase = 0; purchase < 7; ++purchase) {
        BuyTank();
    }
    while (!FullCells().empty()) {
        Refund(FullCells().front());
    }
    for (int purchase = 0; purchase < 2; ++purchase) {  // 10000 and 20000, refunded again
        BuyTank();
        Refund(FullCells().front());
    }
    BuyTank();  // 30000
    ASSERT_EQ(Game().createTankCount(), 60000);
    ASSERT_EQ(FullCells().size(), 1u);

    KillAllBut(0);
    ASSERT_TRUE(RunToResult());
    ASSERT_EQ(Game().gameState(), E_GAMESTATE::E_SUC);
    const auto& values = Game().lastResultValues();
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[2], -60000);
    EXPECT_LT(values[4], -20000);
    EXPECT_EQ(SaveData::baseData->userLevel, 2);
    // Only level 2's reward and the stage rewards reached the wallet.
    EXPECT_EQ(SaveData::baseData->curGold,
              20000 + 5000 + RewardsShown(ConstValue::ITEM_TYPE::GOLD));
    EXPECT_EQ(SaveData::baseData->curGem,
              gemsBefore + 20 + RewardsShown(ConstValue::ITEM_TYPE::REDJAM));
}

}  // namespace
}  // namespace battle_test

namespace battle_test {
namespace {

// The details view of the defeat popup lists the kinds that fired, the busiest first, and opens
// and closes with its button.
TEST_F(BattleResultTest, TheDefeatPopupsDetailsListTheKindsThatDidTheWork) {
    StartBattle();
    for (int purchase = 0; purchase < 7; ++purchase) {
        BuyTank();
    }
    const BattleReport& report = BattleReport::Current();
    ASSERT_GE(RunUntil([&report] { return report.kinds().size() >= 1 && report.totalDamage() > 0; },
                       1800),
              0)
        << "no tank hit anything";
    SetClock(ConstValue::PLAYTIME - 0.05f);
    ASSERT_TRUE(RunToResult());
    ASSERT_EQ(Game().gameState(), E_GAMESTATE::E_FAIL);

    const std::string details = "PopupCanvas/Popup_Result_Fail/Context/Details/";
    const auto* panel = engine::InputDriver::FindByPath(details + "Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf()) << "the details wait for their button";
    ASSERT_TRUE(driver.TapOn(details + "DetailsButton"));
    Play();
    EXPECT_TRUE(panel->ActiveSelf());

    std::size_t filled = 0;
    for (int row = 1; row <= BattleReportView::ROW_MAX; ++row) {
        const std::string text = TextAt(details + "Panel/row_" + std::to_string(row));
        filled += text.empty() ? 0 : 1;
        if (row == 1) {
            EXPECT_NE(text.find("dmg"), std::string::npos) << text;
        }
    }
    EXPECT_EQ(filled, std::min<std::size_t>(report.kinds().size(), BattleReportView::ROW_MAX));
    ASSERT_TRUE(driver.TapOn(details + "DetailsButton"));
    Play();
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST(BattleReportViewTest, ALineNamesTheKindItsShareAndOnlyTheEffectsItHad) {
    EXPECT_EQ(BattleReportView::Line("Cannon", 0.456, 12345, 20, 88, 0, 0),
              "Cannon  46%  12,345 dmg  20 kills  88 shots");
    EXPECT_EQ(BattleReportView::Line("Ice", 0.1, 50, 0, 3, 4.26f, 0),
              "Ice  10%  50 dmg  0 kills  3 shots  slow 4.3 s");
    EXPECT_EQ(BattleReportView::Line("Bolt", 0, 0, 0, 1, 0, 1.0f),
              "Bolt  0%  0 dmg  0 kills  1 shots  stun 1.0 s");
}

}  // namespace
}  // namespace battle_test
