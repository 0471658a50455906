// The utilities that reach the game: child paths, canvases, fuel recharge, paying a stage's
// fuel, purchases, random pieces and the reward lines of a stage.
#include "game/ui/Utils.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "game/app/MainController.h"
#include "game/player/PlayerTest.h"
#include "game/ui/PopupTest.h"
#include "game/ui/Popup_Warning.h"

namespace popup_test {
namespace {

using CustomUtils::Utils;
using Item = ConstValue::ITEM_TYPE;

// Runs the static helpers of Utils in a small live scene and checks what they return, log, change
// in the saved data or open as popups. UtilsTest sets up that scene with a popup controller, one
// localized text and direct access to the saved fuel; RewardListTest adds piece rows and a stage
// on top. Fuel tests first fix the amount and the age of the last recharge, then call a helper and
// read both back. Reward tests adjust the stage before the call and compare whole lists, so order
// counts as much as content.
constexpr engine::Ticks kSecond = engine::Clock::TicksPerSecond;

// Base class members come first, then `scene`, then the constructor body, so the engine and the
// popup scene are both in place when the body calls Start().
class UtilsTest : public player_test::PlayerTest {
  protected:
    UtilsTest() {
        popup_test::RegisterTestPopupComponent();
        // The pointer is static and would outlive the test, so the fixture lends its journal here
        // and takes it back in the destructor, while the journal still exists.
        TestPopup::journal = &journal;
        table.dic_Localize.insert(
            "LackFuel_MoveShop",
            LocalizeData{"LackFuel_MoveShop", "Not enough fuel! Let's fill up at the fuel shop.",
                         ""});
        Start();
        // Not owned: SaveData keeps the object, and the tests read and write through this pointer.
        base = SaveData::baseData.get();
    }
    ~UtilsTest() override { TestPopup::journal = nullptr; }

    // The amount lives twice, as a plain field and as a value object. Both are set, so a helper
    // sees the same fuel whichever one it reads.
    void HoldFuel(int fuel) {
        base->curFuel = fuel;
        base->curFuelValue.Set(fuel, false);
    }
    // Sets the last recharge `seconds` before the test clock's present, again in both copies. Ages
    // are relative to clock.Now(), so the real time of day has no influence on the results.
    void ClockAgo(double seconds) {
        base->fuelLastChargeTime = engine::Clock::AddSeconds(clock.Now(), -seconds);
        base->fuelLastChargeTimeValue.Set(base->fuelLastChargeTime, false);
    }

    PopupScene scene{*engine};
    BaseData* base = nullptr;
};

TEST_F(UtilsTest, ChildPathsFollowNamesInOrder) {
    engine::SceneObject* root = Make("Root");
    engine::SceneObject* panel = Make("Panel", root, false);  // inactive children count
    engine::SceneObject* button = Make("btn_Close", panel);
    Make("Leaf", root);

    EXPECT_EQ(Utils::GetChildByPath(&root->GetTransform(), {"Panel", "btn_Close"}),
              &button->GetTransform());
    // An empty path takes no step and gives the root itself, not null.
    EXPECT_EQ(Utils::GetChildByPath(&root->GetTransform(), {}), &root->GetTransform());

    engine::ScopedLogCapture log;
    // A failed step gives null and logs the whole path asked for, not just the name that was
    // missing.
    EXPECT_EQ(Utils::GetChildByPath(&root->GetTransform(), {"Leaf", "Deeper"}), nullptr)
        << "the second name is asked under a node without children";
    EXPECT_TRUE(log.Contains("Root Find Fail"));
    EXPECT_TRUE(log.Contains("children : Leaf, Deeper"));

    engine::ScopedLogCapture nullLog;
    EXPECT_EQ(Utils::GetChildByPath(nullptr, {"Panel"}), nullptr);
    EXPECT_TRUE(nullLog.Contains("root is null"));
    EXPECT_TRUE(nullLog.Contains("children : Panel"));
}

TEST_F(UtilsTest, CanvasesAndTheScreenRatio) {
    engine::Canvas* ui = Utils::GetCanvas(ConstValue::SORTLAYER_ORDER::UICanvas);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetObject().Name(), "UICanvas");
    // A canvas the scene lacks gives null, so callers have to check.
    EXPECT_EQ(Utils::GetCanvas(ConstValue::SORTLAYER_ORDER::BgCanvas), nullptr);

    EXPECT_FLOAT_EQ(Utils::GetScreenRatio(), 1.0f) << "1080 reference, 1080 pixels";
    engine::Camera::Main()->SetPixelSize(540, 960);
    // Reference width over pixel width: 1080 / 540 = 2.
    EXPECT_FLOAT_EQ(Utils::GetScreenRatio(), 2.0f);
    ui->GetComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    // The camera is still 540 pixels wide, so this 1.0 is the fixed answer for a scaler that also
    // matches height, not a computed ratio.
    EXPECT_FLOAT_EQ(Utils::GetScreenRatio(), 1.0f) << "not matching the width alone";
}

TEST_F(UtilsTest, TheTankCanvasIsFoundAgainAfterItWent) {
    engine::SceneObject* first = Make("MainCanvas");
    EXPECT_EQ(Utils::GetTankCanvasTrans(), &first->GetTransform());
    engine::SceneObject::Destroy(first);
    // A frame passes before the second canvas takes the same name, so the next lookup has to find
    // the new object and not return the transform it gave earlier.
    Frames(1);
    engine::SceneObject* second = Make("MainCanvas");
    EXPECT_EQ(Utils::GetTankCanvasTrans(), &second->GetTransform());
}

TEST_F(UtilsTest, FuelRechargesByWholeIntervals) {
    HoldFuel(40);
    ClockAgo(1000);
    Utils::Cal_FuelChargeTime();
    // One unit comes per 360 s: 1000 s hold two whole intervals, so 40 becomes 42. The 720 s used
    // up are added to the recharge time and the remaining 280 s still count towards the next unit.
    EXPECT_EQ(base->curFuel, 42);
    EXPECT_EQ(base->fuelLastChargeTimeValue.value(), clock.Now() - 280 * kSecond);

    // One second short of an interval: neither the fuel nor the recharge time may move, or
    // repeated calls would keep losing the partial wait.
    ClockAgo(359);
    const engine::Ticks before = base->fuelLastChargeTimeValue.value();
    Utils::Cal_FuelChargeTime();
    EXPECT_EQ(base->curFuel, 42);
    EXPECT_EQ(base->fuelLastChargeTimeValue.value(), before);
}

TEST_F(UtilsTest, AStageStartPaysFiveFuel) {
    HoldFuel(5);
    ClockAgo(400);  // old enough for the recharge clock to restart now
    int started = 0;
    int lacked = 0;
    // The first callback is for missing fuel, the second starts the stage. With exactly 5 units
    // the price is met, so the limit itself is enough.
    Utils::MoveToGame([&](bool) { ++lacked; }, [&] { ++started; });
    EXPECT_EQ(base->curFuel, 0);
    EXPECT_EQ(started, 1);
    // The recharge time becomes the present, not 400 s minus one interval, and no unit is added
    // for the elapsed time: the balance checked above is 0.
    EXPECT_EQ(base->fuelLastChargeTimeValue.value(), clock.Now());
    // 300 frames of 1/60 s make 5 s, well past the 2.75 s after which the lack callback would have
    // come in the case without fuel.
    Frames(300);
    EXPECT_EQ(lacked, 0);
    EXPECT_FALSE(scene.controller->IsPopupOpen());
}

TEST_F(UtilsTest, WithoutFuelTheWarningLeadsToTheFuelShop) {
    // One unit below the price of 5. The attempt must leave both the fuel and the recharge time as
    // they were.
    HoldFuel(4);
    ClockAgo(100);
    const engine::Ticks clockBefore = base->fuelLastChargeTimeValue.value();
    int started = 0;
    std::vector<bool> lacked;
    Utils::MoveToGame([&](bool value) { lacked.push_back(value); }, [&] { ++started; });
    EXPECT_EQ(base->curFuel, 4);
    EXPECT_EQ(base->fuelLastChargeTimeValue.value(), clockBefore);
    EXPECT_EQ(started, 0);

    PopupBase* top = scene.controller->CurPopupOpen();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetPopupType(), E_POPUP::Warning);
    EXPECT_EQ(static_cast<Popup_Warning*>(top)->msg->GetText(),
              "Not enough fuel! Let's fill up at the fuel shop.");

    Frames(150);  // 2.5 s: the warning is still up
    EXPECT_TRUE(lacked.empty());
    EXPECT_TRUE(journal.empty());
    // 180 frames in all, or 3 s. By now the warning has closed itself, the callback has come
    // exactly once, with false, and the shop has opened.
    Frames(30);  // past 2.75 s
    EXPECT_EQ(lacked, std::vector<bool>{false});
    EXPECT_EQ(journal, std::vector<std::string>{"FuelShop.open"});
    ASSERT_EQ(scene.controller->GetOpenPopupList().size(), 1u) << "only the fuel shop";
    PopupBase* shop = scene.controller->CurPopupOpen();
    EXPECT_EQ(shop->GetPopupType(), E_POPUP::FuelShop);
    EXPECT_EQ(scene.Block()->GetTransform().SiblingIndex() + 1, shop->GetTransform().SiblingIndex())
        << "the block lies directly under the fuel shop";
    EXPECT_EQ(started, 0);
}

TEST_F(UtilsTest, AGemPurchaseIsShownInTheRewardPopup) {
    // The last argument is a piece kind. Gems and gold have none, so the 7 is dropped and tankType
    // is -1; both piece sales below keep it.
    const RewardItem gems = Utils::MakeBuyItem(ConstValue::SHOP_SALE_TYPE::GEM, 300, 7);
    EXPECT_EQ(gems.type, Item::REDJAM);
    EXPECT_EQ(gems.value, 300);
    EXPECT_EQ(gems.tankType, -1);
    const RewardItem gold = Utils::MakeBuyItem(ConstValue::SHOP_SALE_TYPE::GOLD, 5000, 7);
    EXPECT_EQ(gold.type, Item::GOLD);
    for (auto sale :
         {ConstValue::SHOP_SALE_TYPE::PIECE, ConstValue::SHOP_SALE_TYPE::RANDOM_PIECE}) {
        const RewardItem pieces = Utils::MakeBuyItem(sale, 20, 7);
        EXPECT_EQ(pieces.type, Item::PIECE);
        EXPECT_EQ(pieces.tankType, 7);
        EXPECT_EQ(pieces.value, 20);
    }

    Utils::BuyItem("Purchase complete", "300 gems", ConstValue::SHOP_SALE_TYPE::GEM, 300, 0);
    EXPECT_EQ(journal, std::vector<std::string>{"CommonReward.open"});
    PopupBase* reward = scene.controller->CurPopupOpen();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(scene.Block()->GetTransform().SiblingIndex() + 1,
              reward->GetTransform().SiblingIndex());
}

TEST_F(UtilsTest, RandomPiecesFollowTheWeights) {
    // The weights 0, 3, 0, 2 have running sums 0, 3, 3, 5, and the draw takes the first sum that
    // reaches r. With r = 4 that is 5, kind 3; kind 2 repeats the sum of kind 1, which is always
    // reached first.
    table.dic_PieceRandomReward.insert(1, RandomPieceRewardData{1, {0, 3, 0, 2}, 5});
    EXPECT_EQ(Utils::GetRandomPieceIndex(99), 0) << "no such row";

    // A fixed seed makes the counts repeatable. The margins below are about five standard
    // deviations of 6000 draws, so they also leave room for another seed.
    engine::Random::Global().Seed(2024);
    std::array<int, 4> counts{};
    constexpr int kDraws = 6000;
    for (int i = 0; i < kDraws; ++i) {
        const int index = Utils::GetRandomPieceIndex(1);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 4);
        ++counts[static_cast<std::size_t>(index)];
    }
    // r from 0 to 5 inclusive: 0 gives kind 0 (the first sum reached), 1..3 kind 1, 4..5 kind 3.
    EXPECT_EQ(counts[2], 0) << "a kind of weight 0 after the first is never drawn";
    EXPECT_NEAR(counts[0], kDraws / 6, 150);
    EXPECT_NEAR(counts[1], kDraws / 2, 200);
    EXPECT_NEAR(counts[3], kDraws / 3, 200) << "the top of the range is drawn too";
}

// A stage with every reward: first-star gold, second-star gems, third-star pieces of kind 3
// (exactly 4), clear gold and clear pieces of kind 5 (exactly 2); piece ranges are fixed so the
// draws are known.
class RewardListTest : public UtilsTest {
  protected:
    RewardListTest() {
        table.dic_RewardPieceData.insert(10, RewardPieceData{10, 3, 4, 4});
        table.dic_RewardPieceData.insert(11, RewardPieceData{11, 5, 2, 2});
        // Row 12 can only draw 0 pieces and row 13 draws 1 to 9; the stage uses neither until a
        // test points it there.
        table.dic_RewardPieceData.insert(12, RewardPieceData{12, 6, 0, 0});
        table.dic_RewardPieceData.insert(13, RewardPieceData{13, 6, 1, 9});
        full.stageIndex = 4;
        full.rewardGold_star1 = 1000;
        full.rewardGem_star2 = 30;
        full.rewardPiece_star3 = 10;
        full.rewardTank_star3 = 9;  // not used: the pieces come first
        full.rewardGold_Clear = 500;
        full.rewardPiece_Clear = 11;
    }

    StageData full;
    // The fields are the type, the piece or tank kind (-1 for none), the amount, the upper amount,
    // and the star counted from 0, with -1 for a clear reward.
    const RewardItem gold1{Item::GOLD, -1, 1000, 0, 0};
    const RewardItem gems2{Item::REDJAM, -1, 30, 0, 1};
    const RewardItem pieces3{Item::PIECE, 3, 4, 4, 2};
    const RewardItem clearGold{Item::GOLD, -1, 500, 0, -1};
    const RewardItem clearPieces{Item::PIECE, 5, 2, 2, -1};
};

TEST_F(RewardListTest, ResultsGiveWhatTheClearImproved) {
    // Star rewards are given for the stars above `beforeStar` up to `star`: 1 to 3 gives the
    // second and third. A `beforeStar` of -1 acts like 0, and the clear rewards come every time.
    const struct {
        int beforeStar;
        int star;
        std::vector<RewardItem> expected;
    } cases[] = {
        {0, 3, {gold1, gems2, pieces3, clearGold, clearPieces}},
        {-1, 3, {gold1, gems2, pieces3, clearGold, clearPieces}},
        {3, 3, {clearGold, clearPieces}},
        {-1, 1, {gold1, clearGold, clearPieces}},
        {1, 2, {gems2, clearGold, clearPieces}},
        {2, 3, {pieces3, clearGold, clearPieces}},
        {1, 3, {gems2, pieces3, clearGold, clearPieces}},
        {2, 1, {clearGold, clearPieces}},  // a worse clear
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::GetRewardItemList(full, true, c.beforeStar, c.star), c.expected)
            << "before " << c.beforeStar << ", now " << c.star;
    }
}

TEST_F(RewardListTest, TheStageListShowsEveryRewardWithItsRange) {
    full.rewardPiece_star3 = 13;
    // With false as the second argument nothing is drawn and the stars don't filter: the pieces
    // appear with their range, 1 as value and 9 as valueMax.
    EXPECT_EQ(Utils::GetRewardItemList(full, false, -1, -1),
              (std::vector<RewardItem>{gold1, gems2, RewardItem{Item::PIECE, 6, 1, 9, 2}, clearGold,
                                       clearPieces}));
}

TEST_F(RewardListTest, ATankIsTheThirdStarWithoutPieces) {
    full.rewardPiece_star3 = 0;
    // A tank counts as one item of kind 9. It appears only because the third star's piece row is
    // 0; otherwise the pieces take its place.
    const RewardItem tank{Item::TANK, 9, 1, 0, 2};
    EXPECT_EQ(Utils::GetRewardItemList(full, true, 2, 3),
              (std::vector<RewardItem>{tank, clearGold, clearPieces}));
    EXPECT_EQ(Utils::GetRewardItemList(full, true, 0, 2),
              (std::vector<RewardItem>{gold1, gems2, clearGold, clearPieces}));
    EXPECT_EQ(Utils::GetRewardItemList(full, false, -1, -1),
              (std::vector<RewardItem>{gold1, gems2, tank, clearGold, clearPieces}));
}

TEST_F(RewardListTest, PieceDrawsOfNothingAreLeftOut) {
    full.rewardPiece_star3 = 12;
    full.rewardPiece_Clear = 12;
    // The stage still names tank 9 for the third star, yet no tank appears: a piece row that draws
    // 0 drops the reward and does not fall back to the tank.
    EXPECT_EQ(Utils::GetRewardItemList(full, true, 0, 3),
              (std::vector<RewardItem>{gold1, gems2, clearGold}));

    full.rewardPiece_Clear = 13;  // 1..9: a drawn amount, shown as value and valueMax
    engine::Random::Global().Seed(7);
    for (int i = 0; i < 50; ++i) {
        // Three stars before and now leave only the clear rewards, so the gold is at index 0 and
        // the drawn pieces are at index 1.
        const std::vector<RewardItem> list = Utils::GetRewardItemList(full, true, 3, 3);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_GE(list[1].value, 1);
        EXPECT_LE(list[1].value, 9);
        EXPECT_EQ(list[1].valueMax, list[1].value);
    }
}

TEST_F(RewardListTest, TheCurrentStageIsTheChosenOne) {
    auto* main = Make("MainController")->AddComponent<MainController>();
    MainController::instance = main;
    {
        engine::ScopedLogCapture log;
        // This overload takes no stage and asks the main controller. Without a chosen stage it
        // logs and gives an empty list.
        EXPECT_TRUE(Utils::GetRewardItemList(true, 0, 3).empty());
        EXPECT_TRUE(log.Contains("without a current stage"));
    }
    table.dic_StageData.insert(full.stageIndex, full);
    main->curStage = StageData{};
    // Only the index is filled in, so the rewards expected below can come from nowhere but the
    // table.
    main->curStage->stageIndex = full.stageIndex;  // the table's row is the one read
    EXPECT_EQ(Utils::GetRewardItemList(true, 0, 3),
              (std::vector<RewardItem>{gold1, gems2, pieces3, clearGold, clearPieces}));
    // The component ends with this test's engine while the static pointer would stay, so it is
    // cleared for the tests that follow. The checks above are EXPECT, which go on after a failure,
    // so this line is still reached.
    MainController::instance = nullptr;
}

TEST_F(RewardListTest, AMissingPieceRowIsReportedAndSkipped) {
    full.rewardPiece_Clear = 77;
    engine::ScopedLogCapture log;
    // The missing row costs only its own reward; the clear gold stays in the list.
    EXPECT_EQ(Utils::GetRewardItemList(full, true, 3, 3), (std::vector<RewardItem>{clearGold}));
    EXPECT_TRUE(log.Contains("77"));
}

}  // namespace
}  // namespace popup_test
