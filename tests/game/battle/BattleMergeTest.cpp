// Merging by drag as the player does it on the battle screen, and what the HUD shows of it.
#include <gtest/gtest.h>

#include "BattleTest.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankController.h"
#include "game/battle/MyTankParent.h"
#include "game/battle/TankBlock.h"
#include "game/battle/TankUpgradeButton.h"
#include "game/battle/UIController.h"
#include "game/combat/MyTank.h"
#include "game/combat/TankInfo.h"
#include "game/data/ConstValue.h"

namespace battle_test {
namespace {

// Buys random tanks, drags them between cells with the input driver and compares the grid's tanks
// and merge levels with what the HUD and the cells show. In a pair the first cell is the target,
// whose tank survives a merge, and the second is the source, which is emptied. Drag() makes the
// whole gesture at once, while the tests that look at the state in mid-drag call Press, DragTo and
// Release themselves. A merge is real only after the release; until then it is only previewed.
class BattleMergeTest : public BattleTest {
  protected:
    /// Buys tanks until two equal ones stand on the grid (six kinds: at most seven buys).
    std::pair<TankBlock*, TankBlock*> BuyEqualPair() {
        // Stops at the first pair, so the grid holds between two and seven tanks afterwards and
        // tests must not count on a fixed number.
        for (int purchase = 0; purchase < 7 && !EqualPair(); ++purchase) {
            BuyTank();
        }
        const auto pair = EqualPair();
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failure gives back
        // two null cells and each caller checks the target before going on.
        EXPECT_TRUE(pair.has_value());
        return pair.value_or(std::pair<TankBlock*, TankBlock*>{nullptr, nullptr});
    }
    // Reads the number on the HUD's upgrade button, not the grid, so that the tests can compare
    // the two.
    static int Count(int kind) { return UpgradeButtonOf(kind)->tankCountValue(); }
};

TEST_F(BattleMergeTest, DraggingATankOntoAnEqualOneMergesThemAndTheHudCountsOneLess) {
    StartBattle();
    auto [target, source] = BuyEqualPair();
    ASSERT_NE(target, nullptr);
    // Kept to show that the merge raises the tank already standing in the target cell and does not
    // put a new one there.
    MyTank* survivor = TankIn(target);
    const int kind = survivor->tankinfo()->tankBaseData.tankindex;
    const int level = survivor->tankinfo()->tankMergeLv;
    const int count = Count(kind);
    const std::size_t tanks = FullCells().size();

    Drag(source, target);
    EXPECT_EQ(source->tankblockState(), TankBlock::E_TANKBLOCK_STATE::E_EMPTY);
    EXPECT_EQ(source->myTank(), nullptr);
    EXPECT_EQ(TankIn(target), survivor);
    EXPECT_EQ(survivor->tankinfo()->tankMergeLv, level + 1);
    EXPECT_EQ(FullCells().size(), tanks - 1);
    // The two tanks have become one of the same kind, so the kind's count drops by one, just as
    // the number of full cells does.
    EXPECT_EQ(Count(kind), count - 1);
    EXPECT_EQ(Hud().selectTank(), nullptr);
    EXPECT_FALSE(Grid().duplicateTank()->GetObject().ActiveSelf());
}

TEST_F(BattleMergeTest, WhileDraggingAnEqualTankShowsTheMergedTankOnlyUnderTheFinger) {
    StartBattle();
    auto [target, source] = BuyEqualPair();
    ASSERT_NE(target, nullptr);
    MyTank* survivor = TankIn(target);
    // The badge shows the merge level plus one: a new tank at level 0 reads "1" and a merged one
    // at level 1 reads "2".
    const auto badge = [](const TankBlock* cell) {
        return TextAt(cell->GetObject().Path() + "/MyTankParent/ClassBG/TankClass");
    };
    // A tank without a RankFrame child counts as showing no frame.
    const auto frameShown = [](const TankBlock* cell) {
        const auto* frame = cell->myTank()->GetTransform().Find("RankFrame");
        return frame != nullptr && frame->GetObject().ActiveSelf();
    };
    ASSERT_EQ(badge(target), "1");
    ASSERT_FALSE(frameShown(target));

    // Over the equal tank, before the finger lifts: the next level's badge, look and range.
    driver.Press(ScreenOf(source));
    // The finger stays down after this, so the checks below see the preview and not a finished
    // merge.
    driver.DragTo(ScreenOf(target), 6);
    Play();
    EXPECT_EQ(Grid().previewTarget(), survivor);
    EXPECT_EQ(badge(target), "2");
    EXPECT_TRUE(frameShown(target));
    EXPECT_EQ(survivor->tankinfo()->tankMergeLv, 0) << "only shown, not merged yet";

    // Over an empty cell (or any tank it cannot merge with) nothing suggests a merge.
    TankBlock* empty = nullptr;
    for (TankBlock* cell : Grid().AllBlocks()) {
        if (cell->tankblockState() == TankBlock::E_TANKBLOCK_STATE::E_EMPTY) {
            empty = cell;
            break;
        }
    }
    ASSERT_NE(empty, nullptr);
    driver.DragTo(ScreenOf(empty), 6);
    Play();
    EXPECT_EQ(Grid().previewTarget(), nullptr);
    EXPECT_EQ(badge(target), "1");
    EXPECT_FALSE(frameShown(target));
    // Buying stops at the first equal pair, so there may be no tank of another kind, and this step
    // is then skipped.
    if (const auto other = DifferentPair()) {
        // The two tanks differ in kind, so at most one of them can match the survivor. If the
        // first one does, the second is the one to use.
        const TankBlock* different = TankIn(other->first)->tankinfo()->tankBaseData.tankindex !=
                                             survivor->tankinfo()->tankBaseData.tankindex
                                         ? other->first
                                         : other->second;
        driver.DragTo(ScreenOf(different), 6);
        Play();
        EXPECT_EQ(Grid().previewTarget(), nullptr) << "a tank of another kind";
    }

    // Back over the equal tank and released: the merge happens as shown.
    driver.DragTo(ScreenOf(target), 6);
    driver.Release();
    Play();
    EXPECT_EQ(Grid().previewTarget(), nullptr);
    // The badge and frame look as they did in the preview, but now the tank's own level has risen
    // from 0 to 1 behind them.
    EXPECT_EQ(survivor->tankinfo()->tankMergeLv, 1);
    EXPECT_EQ(badge(target), "2");
    EXPECT_TRUE(frameShown(target));
}

TEST_F(BattleMergeTest, ATapSelectsWithoutMoving) {
    StartBattle();
    BuyTank();
    TankBlock* cell = FullCells().front();
    MyTank* tank = TankIn(cell);
    Tap(cell);
    EXPECT_EQ(TankIn(cell), tank);
    // A tap leaves the tank selected, unlike a drag that ends in a merge, which leaves no
    // selection.
    EXPECT_EQ(Hud().selectTank(), tank);
    EXPECT_FALSE(Grid().duplicateTank()->GetObject().ActiveSelf());
}

TEST_F(BattleMergeTest, UnequalTanksDoNotMergeAndTheDraggedOneStaysInItsCell) {
    const struct {
        const char* what;
        // Pairs are picked by a function because the tanks do not exist yet when the table is
        // built, and each case must look at the grid as the one before left it.
        std::function<std::optional<std::pair<TankBlock*, TankBlock*>>()> pick;
        int targetLevel;  // -1: keep
        int sourceLevel;
    } cases[] = {
        {"another kind", [] { return DifferentPair(); }, -1, -1},
        {"another level", [] { return EqualPair(); }, 1, 0},
        {"the last level", [] { return EqualPair(); }, ConstValue::MAX_MERGE,
         ConstValue::MAX_MERGE},
    };
    StartBattle();
    // Nine tanks of six kinds must include two equal ones, which the last two cases need.
    for (int purchase = 0; purchase < 9; ++purchase) {
        BuyTank();
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pair = c.pick();
        ASSERT_TRUE(pair.has_value());
        auto [target, source] = *pair;
        MyTank* still = TankIn(target);
        MyTank* moved = TankIn(source);
        // Levels are written straight into the tank data to save the many merges. In the last case
        // both tanks match in kind and level, so only the maximum stops them.
        if (c.targetLevel >= 0) {
            still->tankinfo()->tankMergeLv = c.targetLevel;
            moved->tankinfo()->tankMergeLv = c.sourceLevel;
        }
        const int stillLevel = still->tankinfo()->tankMergeLv;
        const int movedLevel = moved->tankinfo()->tankMergeLv;
        const std::size_t tanks = FullCells().size();

        Drag(source, target);
        // Comparing the pointers shows that the tanks neither merged nor changed places.
        EXPECT_EQ(TankIn(target), still);
        EXPECT_EQ(TankIn(source), moved);
        EXPECT_EQ(still->tankinfo()->tankMergeLv, stillLevel);
        EXPECT_EQ(moved->tankinfo()->tankMergeLv, movedLevel);
        EXPECT_EQ(FullCells().size(), tanks);
        // Put the levels back so that the next case finds its own pair.
        still->tankinfo()->tankMergeLv = 0;
        moved->tankinfo()->tankMergeLv = 0;
    }
}

TEST_F(BattleMergeTest, DuringADragTanksThatCannotMergeAreDimmed) {
    StartBattle();
    auto [target, source] = BuyEqualPair();
    ASSERT_NE(target, nullptr);
    const int kind = TankIn(source)->tankinfo()->tankBaseData.tankindex;
    driver.Press(ScreenOf(source));
    driver.DragTo(ScreenOf(target), 6);
    Play();
    ASSERT_TRUE(Grid().duplicateTank()->GetObject().ActiveSelf());
    for (TankBlock* cell : FullCells()) {
        const MyTank* tank = TankIn(cell);
        // The dragged tank is dimmed in its own cell too, hence the test against source. Any other
        // tank of its kind stays bright, not just the one under the finger, and level 0 is enough
        // to compare because nothing has merged yet.
        const bool canMerge = cell != source && tank->tankinfo()->tankBaseData.tankindex == kind &&
                              tank->tankinfo()->tankMergeLv == 0;
        EXPECT_EQ(tank->tankImage()->GetColor(),
                  canMerge ? engine::Color::White() : ConstValue::DISABLE_COLOR)
            << cell->GetObject().Name();
    }
    driver.Release();
    Play();
    // The release over the target merges the pair, so the full cells are read anew: the source
    // cell is empty now, and the merged tank must be bright again like the rest.
    for (TankBlock* cell : FullCells()) {
        EXPECT_EQ(TankIn(cell)->tankImage()->GetColor(), engine::Color::White());
    }
}

}  // namespace
}  // namespace battle_test
