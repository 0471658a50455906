// The battle's result popups in real battles: the victory popup's balance lines, stars,
// experience bar with level-ups, rewards paid once (twice after a watched advert) and its
// buttons; the defeat popup's replay and way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../battle/BattleTest.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/AdvertServiceLocal.h"
#include "engine/ui/Text.h"
#include "game/app/MainController.h"
#include "game/battle/EnemyController.h"
#include "game/battle/GameController.h"
#include "game/battle/TankUpgradeButton.h"
#include "game/battle/UIController.h"
#include "game/data/ConstValue.h"
#include "game/data/DataTable.h"
#include "game/data/E_LocalizeKey.h"
#include "game/data/TableController.h"
#include "game/player/BaseData.h"
#include "game/player/InvenData.h"
#include "game/player/SaveData.h"
#include "game/player/UserInfo.h"
#include "game/screens/Popup_CommonReward.h"
#include "game/screens/Popup_Levelup.h"
#include "game/screens/Popup_Result.h"
#include "game/screens/Popup_Result_Fail.h"
#include "game/ui/CommonButton.h"
#include "game/ui/PopupController.h"

namespace battle_test {
namespace {

using E_GAMESTATE = GameController::E_GAMESTATE;
using Item = ConstValue::ITEM_TYPE;

// The index is the order in which the stars appear, and CheckStars relies on that: entry i must
// show once i + 1 stars are due, or stay hidden when i is not below the expected count.
constexpr const char* kStars[] = {"Context/star/star_1_empty/star",
                                  "Context/star/star_2_empty/star",
                                  "Context/star/star_3_empty/star"};

// Win and Lose play a battle through to its end and return the popup on top, still open. The tests
// then tap its buttons and compare the player's saved balances with what they were before.
class ResultTest : public BattleTest {
  protected:
    static DataTable& Table() { return *TableController::instance->dataTable; }
    // This is the loaded table row itself, not a copy. A test that writes to it before the battle,
    // as with stageExp or rewardTank_star3, changes what that battle pays.
    static StageData& Stage0() { return *Table().dic_StageData.find(0); }
    static BaseData& Base() { return *SaveData::baseData; }

    /// Plays stage 1 to a win finishing at `endTime` s of play; the victory popup, or nullptr.
    Popup_Result* Win(float endTime, const std::function<void()>& beforeStart = {}) {
        StartBattle(1, beforeStart);
        // The balances are read once the battle is running, so the later differences come from the
        // win and not from preparing the player in `beforeStart`.
        goldBefore = Base().curGold;
        gemBefore = Base().curGem;
        piecesBefore = HeldPieces();
        // One enemy is left alive so that the battle is still running when the clock is moved; its
        // death then ends the battle at `endTime`. Moving the clock after that kill would be too
        // late for the star count, which is 3 at 40 s and 2 at 75 s.
        KillAllBut(1);
        SetClock(endTime);
        Kill(*LivingEnemies().front());
        // RunUntil gives a negative number when the state is not reached. The nullptr passed on
        // here is what the callers' ASSERT_NE catches.
        if (RunUntil([] { return Game().gameState() == E_GAMESTATE::E_SUC; }) < 0) {
            return nullptr;
        }
        return Top<Popup_Result>();
    }
    /// Plays stage 1 until the clock runs out; the defeat popup, or nullptr.
    Popup_Result_Fail* Lose(const std::function<void()>& beforeStart = {}) {
        StartBattle(1, beforeStart);
        // The clock stops just short of the limit, so the last 0.05 s, about three frames, run out
        // in normal play and the battle ends itself in defeat.
        SetClock(ConstValue::PLAYTIME - 0.05f);
        if (RunUntil([] { return Game().gameState() == E_GAMESTATE::E_FAIL; }) < 0) {
            return nullptr;
        }
        return Top<Popup_Result_Fail>();
    }

    /// The top open popup when it is a T.
    template <class T>
    static T* Top() {
        // The cast gives nullptr both when no popup is open and when the top one is of another
        // type, so the tests also use this as the question whether a T is on top.
        return dynamic_cast<T*>(PopupController::instance->CurPopupOpen());
    }
    static std::string PathIn(const PopupBase* popup, const std::string& below) {
        return popup->GetObject().Path() + "/" + below;
    }
    // The tap is only handed to the driver by TapOn; Play then lets the game act on it. A false
    // result means that the control could not be tapped, and nothing is played.
    bool TapIn(const PopupBase* popup, const std::string& below) {
        if (!driver.TapOn(PathIn(popup, below))) {
            return false;
        }
        Play();
        return true;
    }
    bool SceneIs(const std::string& name) { return engine->ActiveScene().Name() == name; }
    bool RunToWorld() {
        return RunUntil([this] { return SceneIs("WorldScene"); }) >= 0;
    }

    // One list can hold several entries of a type, such as the star gold and the clear gold, so
    // they are added up. A type that is not in the list gives 0.
    static std::int64_t Sum(const std::vector<RewardItem>& list, Item type) {
        std::int64_t sum = 0;
        for (const RewardItem& item : list) {
            if (item.type == type) {
                sum += item.value;
            }
        }
        return sum;
    }

    /// Wins finishing at `endTime` and follows the three stars after the popup opened.
    void CheckStars(float endTime, int expected) {
        Popup_Result* popup = Win(endTime);
        ASSERT_NE(popup, nullptr);
        // The game's own star count is checked first, so that a failure further down concerns the
        // popup's display and not the battle's rating.
        ASSERT_EQ(Game().lastStar(), expected);
        std::vector<engine::SceneObject*> stars;
        for (const char* path : kStars) {
            engine::Transform* star = popup->GetTransform().Find(path);
            ASSERT_NE(star, nullptr) << path;
            stars.push_back(&star->GetObject());
        }
        // A star counts as shown only when it is active and has begun to grow. One that is active
        // but still at scale 0 is not on screen yet.
        const auto shown = [&] {
            int n = 0;
            for (engine::SceneObject* star : stars) {
                n += star->ActiveSelf() && star->GetTransform().LocalScale().x > 0 ? 1 : 0;
            }
            return n;
        };
        // The popup opened in the last frame; at 60 frames a second a star is due every 30.
        EXPECT_EQ(shown(), 0);
        // `frame` holds the frames run since the popup opened, so each wait is measured from that
        // moment and the steps do not drift. The checks fall on frames 27 and 33, 57 and 63, 87
        // and 93, three frames either side of 30, 60 and 90.
        int frame = 0;
        for (int i = 1; i <= 3; ++i) {
            Frames(30 * i - 3 - frame);
            frame = 30 * i - 3;
            // The cap at `expected` covers the stars not won: with two stars the count is 2 both
            // before and after 1.5 s.
            EXPECT_EQ(shown(), std::min(i - 1, expected)) << "just before " << 0.5 * i << " s";
            Frames(6);
            frame += 6;
            EXPECT_EQ(shown(), std::min(i, expected)) << "just after " << 0.5 * i << " s";
        }
        // Half a second more lets the last star finish growing, so that its scale can be compared
        // with exactly 1.
        Frames(30);
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject* star = stars[static_cast<std::size_t>(i)];
            if (i < expected) {
                EXPECT_FLOAT_EQ(star->GetTransform().LocalScale().x, 1) << "star " << i + 1;
            } else {
                EXPECT_FALSE(star->ActiveSelf()) << "star " << i + 1;
            }
        }
    }

    // The pieces are summed over kinds 0 to 13, so a test need not know which tank a reward is
    // for. A kind without inventory data adds nothing.
    static std::int64_t HeldPieces() {
        std::int64_t held = 0;
        for (int kind = 0; kind < 14; ++kind) {
            if (const InvenTankData* tank = SaveData::invenData->GetInvenData(kind)) {
                held += tank->remainPiece;
            }
        }
        return held;
    }

    // The engine's services own the advert service and the fixture keeps only a reference. As a
    // member it is put in place before SetUp runs, so the battles already find it there.
    engine::AdvertServiceLocal& ads{engine->Services().Give<engine::AdvertService>(
        std::make_unique<engine::AdvertServiceLocal>())};
    // Only Win fills these three; after Lose they are still 0.
    std::int64_t piecesBefore = 0;
    std::int64_t goldBefore = 0;
    int gemBefore = 0;
};

// The displayed lines are checked against the battle's values, then the saved balances against the
// reward list, and last that claiming adds nothing to them.
TEST_F(ResultTest, TheBalanceLinesShowTheFiveValuesSignedAndColouredAndTheRewardsArePaidOnce) {
    Popup_Result* popup = Win(40);
    ASSERT_NE(popup, nullptr);
    const std::vector<std::int64_t>& values = Game().lastResultValues();
    ASSERT_EQ(values.size(), 5u);
    // The zero is needed here: it makes sure that the "+0" case is among the lines checked below.
    ASSERT_EQ(values[3], 0) << "no reinforcement was bought";

    const engine::Color red{206 / 255.0f, 20 / 255.0f, 9 / 255.0f, 1};
    const engine::Color yellow{244 / 255.0f, 227 / 255.0f, 59 / 255.0f, 1};
    engine::Transform* lines = popup->GetTransform().Find("Context/Center/levelbg");
    ASSERT_NE(lines, nullptr);
    // Child i of this object is the line for values[i], so both the number and the order of the
    // children matter.
    ASSERT_EQ(lines->ChildCount(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        auto* text = lines->GetChild(i)->Find("value")->GetObject().GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        const std::int64_t v = values[i];
        // 0 reads "+0" in yellow; a loss keeps its own minus sign, in red.
        EXPECT_EQ(text->GetText(), (v < 0 ? "" : "+") + std::to_string(v)) << "line " << i;
        EXPECT_EQ(text->GetColor(), v < 0 ? red : yellow) << "line " << i;
    }

    // A first clear with 3 stars wins every reward of stage 1: 2000 gold, 10 gems, the third
    // star's pieces, 500 clear gold and the clear pieces.
    const std::vector<RewardItem>& rewards = popup->rewardList();
    EXPECT_EQ(Sum(rewards, Item::GOLD), Stage0().rewardGold_star1 + Stage0().rewardGold_Clear);
    EXPECT_EQ(Sum(rewards, Item::REDJAM), Stage0().rewardGem_star2);
    // Two sums reach the player's gold: the battle's balance in values[4] and the gold among the
    // rewards, here 2000 + 500 = 2500.
    EXPECT_EQ(Base().curGold, goldBefore + values[4] + Sum(rewards, Item::GOLD));
    EXPECT_EQ(Base().curGem, gemBefore + Sum(rewards, Item::REDJAM));
    std::int64_t pieces = 0;
    for (const RewardItem& item : rewards) {
        if (item.type == Item::PIECE) {
            pieces += item.value;
        }
    }
    // Without pieces in the list the next comparison would hold even if pieces were never paid
    // out.
    ASSERT_GT(pieces, 0);
    EXPECT_EQ(HeldPieces(), piecesBefore + pieces);
    // The five slots show the rewards in order and the empty mark past the list.
    for (std::size_t i = 0; i < 5; ++i) {
        // The slots are named from 1 while the list counts from 0, hence i + 1.
        engine::Transform* none = popup->GetTransform().Find("Context/Reward/grid/rewarditem_" +
                                                             std::to_string(i + 1) + "/goNone");
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->GetObject().ActiveSelf(), i >= rewards.size()) << "slot " << i + 1;
    }

    // Claiming closes the popup and leads to the world without paying again.
    const std::int64_t goldShown = Base().curGold;
    ASSERT_TRUE(TapIn(popup, "Context/BottomButtons/claim"));
    EXPECT_FALSE(popup->GetObject().ActiveSelf());
    ASSERT_TRUE(RunToWorld());
    // The gold was noted before the tap, so a second payment on claiming or on the way to the
    // world would show here.
    EXPECT_EQ(Base().curGold, goldShown);
}

TEST_F(ResultTest, ThreeStarsAppearAtHalfOneAndOneAndAHalfSeconds) {
    CheckStars(40, 3);
}

TEST_F(ResultTest, TwoStarsAppearAndTheThirdStaysHidden) {
    CheckStars(75, 2);
}

// The popup replays experience that the player already has: the saved level is 3 from the start,
// while the bar still climbs from level 1 and stops at each level-up until its popup is closed.
TEST_F(ResultTest, TwoLevelsInOneResultOpenTwoLevelUpPopupsAndTheBarWaitsForEach) {
    Popup_Result* popup = Win(40, [] {
        // The texts expected below hold only for a player who starts at level 1 with no
        // experience.
        ASSERT_EQ(SaveData::baseData->userLevel, 1);
        ASSERT_EQ(SaveData::baseData->userExp, 0);
        Stage0().stageExp = 80;  // 30 to leave level 1, 40 to leave level 2, 10 into level 3
    });
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(Base().userLevel, 3) << "the battle added the experience before the popup";
    const std::string expText = PathIn(popup, "Context/Level_Info/expValue");
    const std::string levelText = PathIn(popup, "Context/Level_Info/levelbg/level");

    // One row for each level-up popup: the level reached, the full bar of the level just left, and
    // the rewards shown.
    const struct {
        int level;
        const char* full;
        const char* gold;
        const char* gem;
    } levels[] = {{2, "30/30", "+5000", "+20"}, {3, "40/40", "+6000", "+20"}};
    for (const auto& l : levels) {
        ASSERT_GE(RunUntil([] { return Top<Popup_Levelup>() != nullptr; }, 120), 0)
            << "no level-up popup for level " << l.level;
        Popup_Levelup* levelup = Top<Popup_Levelup>();
        EXPECT_EQ(levelup->newLevel(), l.level);
        EXPECT_EQ(TextAt(PathIn(levelup, "Context/levelBG/level")), std::to_string(l.level));
        EXPECT_EQ(TextAt(PathIn(levelup, "Context/RewardItemGrid/gold/REWORD")), l.gold);
        EXPECT_EQ(TextAt(PathIn(levelup, "Context/RewardItemGrid/gem/REWORD")), l.gem);
        EXPECT_EQ(SpriteAt(PathIn(levelup, "Context/RewardItemGrid/gem/rewardIcon")),
                  "common_icon_gem");
        EXPECT_EQ(TextAt(expText), l.full);
        // While the popup is open the level text already names the new level, but the bar still
        // shows the old one full, such as level 2 beside "30/30".
        EXPECT_EQ(TextAt(levelText), std::to_string(l.level));
        // A second and a half is enough for a bar that did not wait to move on visibly.
        Frames(90);
        EXPECT_TRUE(popup->levelupPopupOpen());
        EXPECT_EQ(TextAt(expText), l.full) << "the bar waits while the level-up popup is open";
        EXPECT_EQ(Top<Popup_Levelup>(), levelup);
        ASSERT_TRUE(TapIn(levelup, "Context/CloseButton"));
        // The closed popup must be gone from the top, or the next round would find it at once and
        // take it for the second level-up.
        EXPECT_NE(Top<Popup_Levelup>(), levelup);
    }
    // The remainder is 80 - 30 - 40 = 10, shown against the 60 that level 3 needs.
    ASSERT_GE(RunUntil([&] { return TextAt(expText) == "10/60"; }, 120), 0) << TextAt(expText);
    Frames(60);
    EXPECT_EQ(TextAt(expText), "10/60");
    EXPECT_EQ(TextAt(levelText), "3");
    EXPECT_EQ(Top<Popup_Result>(), popup) << "no third level-up";
}

// The third star is made to win a tank instead of pieces, because a tank is the one reward here
// that the advert must not double.
TEST_F(ResultTest, AWatchedAdvertPaysTheRewardsAgainAndShowsThemDoubledButTheTankOnce) {
    Popup_Result* popup = Win(40, [] {
        Stage0().rewardPiece_star3 = 0;
        Stage0().rewardTank_star3 = 9;  // the third star wins a tank kind not yet owned
        ASSERT_FALSE(SaveData::invenData->GetInvenData(9)->isGain);
    });
    ASSERT_NE(popup, nullptr);
    // This has to be a copy: the popup doubles its own list after the advert, and a reference
    // would change along with it.
    const std::vector<RewardItem> firstPay = popup->rewardList();
    ASSERT_EQ(Sum(firstPay, Item::TANK), 1);
    ASSERT_TRUE(SaveData::invenData->GetInvenData(9)->isGain);
    const std::int64_t gold = Base().curGold;
    const int gem = Base().curGem;

    // The outcome has to be set before the tap, since the tap is what shows the advert.
    ads.SetNextOutcome(engine::AdvertShowResult::Finished);
    ASSERT_TRUE(TapIn(popup, "Context/BottomButtons/claim_twice"));
    ASSERT_GE(RunUntil([] { return Top<Popup_CommonReward>() != nullptr; }, 60), 0);
    EXPECT_EQ(Base().curGold, gold + Sum(firstPay, Item::GOLD));
    EXPECT_EQ(Base().curGem, gem + Sum(firstPay, Item::REDJAM));
    const std::vector<RewardItem>& shown = popup->rewardList();
    ASSERT_EQ(shown.size(), firstPay.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // A reward of 2000 gold now reads 4000, while the tank still reads 1.
        EXPECT_EQ(shown[i].value, firstPay[i].value * (shown[i].type == Item::TANK ? 1 : 2))
            << "reward " << i;
    }
    Popup_CommonReward* summary = Top<Popup_CommonReward>();
    EXPECT_EQ(summary->rewardSlots().size(), shown.size());
    EXPECT_EQ(summary->text_title->GetText(), Table().GetText(E_LocalizeKey::StageClearTitle));
    auto* twice = popup->GetTransform()
                      .Find("Context/BottomButtons/claim_twice")
                      ->GetObject()
                      .GetComponent<CommonButton>();
    EXPECT_FALSE(twice->IsClick()) << "one advert per result";

    // Closing the summary pays nothing more.
    ASSERT_TRUE(TapIn(summary, "Panel/confirm"));
    EXPECT_EQ(Top<Popup_Result>(), popup);
    EXPECT_EQ(Base().curGold, gold + Sum(firstPay, Item::GOLD));
}

TEST_F(ResultTest, ASkippedAdvertPaysNothingMoreButStillShowsTheSummary) {
    Popup_Result* popup = Win(40);
    ASSERT_NE(popup, nullptr);
    const std::vector<RewardItem> firstPay = popup->rewardList();
    const std::int64_t gold = Base().curGold;
    ads.SetNextOutcome(engine::AdvertShowResult::Skipped);
    ASSERT_TRUE(TapIn(popup, "Context/BottomButtons/claim_twice"));
    // The summary is waited for first, so that the advert is over by the time the balance is
    // checked.
    ASSERT_GE(RunUntil([] { return Top<Popup_CommonReward>() != nullptr; }, 60), 0);
    EXPECT_EQ(Base().curGold, gold);
    // An unchanged list shows that nothing was doubled, not even for display.
    EXPECT_EQ(popup->rewardList(), firstPay);
    EXPECT_EQ(Top<Popup_CommonReward>()->rewardSlots().size(), firstPay.size());
}

TEST_F(ResultTest, ReplayAfterAWinPaysFuelAndRestartsTheBattle) {
    Popup_Result* popup = Win(40);
    ASSERT_NE(popup, nullptr);
    // The fuel is read after the win, so what the first battle cost does not enter the comparison.
    const int fuel = Base().curFuel;
    ASSERT_TRUE(TapIn(popup, "Context/BottomButtons/replay"));
    EXPECT_EQ(Base().curFuel, fuel - ConstValue::FUEL_VALUE_PER_STAGE);
    EXPECT_FALSE(popup->GetObject().ActiveSelf());
    // The state was E_SUC at the tap, so reaching E_PLAY means that a new battle has begun, and
    // the scene check shows that it did so without leaving for the world.
    EXPECT_GE(RunUntil([] { return Game().gameState() == E_GAMESTATE::E_PLAY; }), 0);
    EXPECT_TRUE(SceneIs("MainScene"));
}

TEST_F(ResultTest, ReplayAfterALossPaysFuelAndRestartsTheBattle) {
    Popup_Result_Fail* popup = Lose();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextAt(PathIn(popup, "Context/BottomButtons/replayButton/image/fuel")), "-5");
    const int fuel = Base().curFuel;
    // With less fuel than this the replay would be refused, which is the case of the next test.
    ASSERT_GE(fuel, ConstValue::FUEL_VALUE_PER_STAGE);
    ASSERT_TRUE(TapIn(popup, "Context/BottomButtons/replayButton"));
    EXPECT_EQ(Base().curFuel, fuel - ConstValue::FUEL_VALUE_PER_STAGE);
    EXPECT_FALSE(popup->GetObject().ActiveSelf());
    EXPECT_GE(RunUntil([] { return Game().gameState() == E_GAMESTATE::E_PLAY; }), 0);
    EXPECT_TRUE(SceneIs("MainScene"));
}

TEST_F(ResultTest, ReplayAfterALossWithoutEnoughFuelIsRefusedAndTheDefeatStays) {
    Popup_Result_Fail* popup = Lose();
    ASSERT_NE(popup, nullptr);
    // SetFuel takes a change, not a new amount. Holding 20 at a cost of 5, the change is -20 + 5 -
    // 1 = -16, which leaves 4, one short of a replay.
    ASSERT_TRUE(Base().SetFuel(-Base().curFuel + ConstValue::FUEL_VALUE_PER_STAGE - 1, false));
    ASSERT_TRUE(TapIn(popup, "Context/BottomButtons/replayButton"));
    EXPECT_EQ(Base().curFuel, ConstValue::FUEL_VALUE_PER_STAGE - 1);
    // The reference follows the controller's list as popups open and close, lowest first, so the
    // wait for the fuel shop further down can watch its last entry.
    const std::vector<PopupBase*>& open = PopupController::instance->GetOpenPopupList();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0], popup) << "the defeat stays on screen";
    EXPECT_EQ(open[1]->GetPopupType(), E_POPUP::Warning) << "the lack of fuel is shown";
    Frames(60);
    EXPECT_EQ(Game().gameState(), E_GAMESTATE::E_FAIL);
    EXPECT_EQ(Base().curFuel, ConstValue::FUEL_VALUE_PER_STAGE - 1);

    // The warning leads on to the fuel shop; once that is closed the defeat takes taps again.
    ASSERT_GE(RunUntil([&open] { return open.back()->GetPopupType() == E_POPUP::FuelShop; }), 0);
    driver.Back();
    Play();
    ASSERT_EQ(PopupController::instance->CurPopupOpen(), popup);
    ASSERT_TRUE(TapIn(popup, "Context/BottomButtons/stopButton"));
    EXPECT_TRUE(RunToWorld()) << "the defeat's world button was covered";
}

// The parameter is either the path of a button below the popup or the words "back key", which
// stand for the key instead of a tap.
class LeaveAfterLossTest : public ResultTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LeaveAfterLossTest, LeadsBackToTheWorldAndKeepsTheGold) {
    Popup_Result_Fail* popup = Lose();
    ASSERT_NE(popup, nullptr);
    const std::int64_t gold = Base().curGold;
    const int fuel = Base().curFuel;
    // The parameter is made a std::string because comparing two char pointers would compare
    // addresses, not text.
    if (std::string(GetParam()) == "back key") {
        driver.Back();
        Play();
    } else {
        ASSERT_TRUE(TapIn(popup, GetParam()));
    }
    ASSERT_TRUE(RunToWorld()) << GetParam();
    EXPECT_EQ(Base().curGold, gold);
    EXPECT_EQ(Base().curFuel, fuel);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveAfterLossTest,
                         ::testing::Values("Context/BottomButtons/stopButton",
                                           "Context/CloseButton", "back key"));

// A player who taps replay and at once the buy and reinforce buttons: those taps land while the
// battle is being reset, and must neither buy into nor spend from the new attempt. Once it is
// ready, the buttons buy again.
class TapsDuringTheReplayResetTest : public ResultTest,
                                     public ::testing::WithParamInterface<bool> {};

TEST_P(TapsDuringTheReplayResetTest, BuyNothingUntilTheNewAttemptIsReady) {
    const bool won = GetParam();
    const auto richPlayer = [] {
        // SetGold takes a change too, so this brings the player to exactly 1000000. Lack of gold
        // then cannot be the reason why nothing is bought.
        ASSERT_TRUE(SaveData::baseData->SetGold(1000000 - SaveData::baseData->curGold));
    };
    // Both branches are cast because the two popup types need a common one; a nullptr stays a
    // nullptr and is caught below.
    PopupBase* popup = won ? static_cast<PopupBase*>(Win(40, richPlayer))
                           : static_cast<PopupBase*>(Lose(richPlayer));
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(Hud().tankReinforceButton().empty());
    TankUpgradeButton* reinforce = Hud().tankReinforceButton().front();
    ASSERT_TRUE(reinforce->tankInfo());
    const int kind = reinforce->tankInfo()->tableIndex;

    // The driver is used directly because TapIn would play after each tap. Here all four taps are
    // given first and a single Play follows, so the last three meet the battle during its reset.
    ASSERT_TRUE(driver.TapOn(PathIn(
        popup, won ? "Context/BottomButtons/replay" : "Context/BottomButtons/replayButton")));
    ASSERT_TRUE(driver.TapOn(kRandomButton));
    ASSERT_TRUE(driver.TapOn(reinforce->GetObject().Path()));
    ASSERT_TRUE(driver.TapOn(kRandomButton));
    Play();
    // The counters are read at E_READY, before play begins, when a purchase that slipped through
    // would still stand out from the start values.
    ASSERT_GE(RunUntil([] { return Game().gameState() == E_GAMESTATE::E_READY; }), 0);
    EXPECT_EQ(Game().createRandomTank(), 0);
    EXPECT_TRUE(FullCells().empty());
    EXPECT_EQ(Game().GetTankReinforceValue(kind), 0);
    EXPECT_EQ(Game().usedReinforce(), 0);
    // The new attempt starts from the player's full gold, so a purchase taken from it would show
    // as a difference.
    EXPECT_EQ(Game().tempGameBalance, Base().curGold);
    EXPECT_EQ(Hud().inOutBalance(), 0);
    EXPECT_EQ(reinforce->tankCountValue(), 0);

    ASSERT_GE(RunUntil([] { return Game().gameState() == E_GAMESTATE::E_PLAY; }), 0);
    // One purchase must now give exactly one tank: the buttons work again, and the earlier taps
    // were dropped rather than held back.
    BuyTank();
    EXPECT_EQ(Game().createRandomTank(), 1);
    EXPECT_EQ(FullCells().size(), 1u);
}

// The name function replaces the default index, so the two cases are reported as Victory and
// Defeat.
INSTANTIATE_TEST_SUITE_P(AfterThe, TapsDuringTheReplayResetTest, ::testing::Values(true, false),
                         [](const auto& param) { return param.param ? "Victory" : "Defeat"; });

}  // namespace
}  // namespace battle_test
