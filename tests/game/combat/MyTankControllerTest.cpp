// The tank grid: cell names and places, purchases and unique numbers, refunds, reinforcements,
// neighbour buffs, the bullets a leaving tank takes along, and the drop of a dragged tank.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Random.h"
#include "game/combat/CombatField.h"
#include "game/combat/MyBullet.h"
#include "game/data/ConstValue.h"

namespace combat_test {
namespace {

// Drives the tank grid from outside and reads the cells, damage figures and call-backs afterwards.
// Tanks are bought into a drawn cell or put in a chosen one, and the kinds use round numbers so
// that a damage of 110, 120 or 200 shows which rule applied. A cell refers to a holder, the holder
// to the tank body, and a holder that leaves is parked on the free area for reuse. The drag tests
// follow a fixed order: the start shows a copy, the copy is moved, and the finish acts on the
// place where the copy stands.
constexpr int kCannon = 0;
constexpr int kShield = 4;  // the buff kind
constexpr int kLaser = 12;

class MyTankControllerTest : public CombatField {
  protected:
    MyTankControllerTest() {
        TankBaseData cannon = Row(kCannon, "Cannon Tank", BULLET_TYPE::NORMAL);
        cannon.Attack_PowerUp = 10;
        cannon.Attack_Merge = 100;
        // This kind gains the same 10 % per reinforcement as the cannon, so a refresh that reached
        // the wrong kind would show up as 110 instead of 100.
        TankBaseData other = Row(3, "Multi Tank", BULLET_TYPE::NORMAL);
        other.Attack_PowerUp = 10;
        TankBaseData shield = Row(kShield, "Shield Tank", BULLET_TYPE::BUFF_ATTACK);
        shield.Skill_First = 20;  // +20 % to each neighbour
        TankBaseData laser = Row(kLaser, "Laser Tank", BULLET_TYPE::SATELLITE);
        UseKinds({cannon, other, shield, laser});
    }
    /// Clears the grid as a retry does and waits for the end (one frame per tank).
    void Reset() {
        // The reset runs as a task over several frames, so the cells can be relied on as empty
        // only after the loop below has seen the task end.
        tanks->StartTask("ResetGame", tanks->ResetGame());
        while (tanks->IsTaskRunning("ResetGame")) {
            Frames(1);
        }
    }
    [[nodiscard]] int FullCells() const {
        int full = 0;
        for (TankBlock* block : tanks->AllBlocks()) {
            full += block->myTank() != nullptr ? 1 : 0;
        }
        return full;
    }
    MyTank* TankAt(int column, int row) const {
        MyTankParent* holder = tanks->GetTankBlock(column, row)->myTank();
        return holder != nullptr ? holder->myTankBody() : nullptr;
    }
    /// A bullet parked in cell (column, row) as a mine.
    MyBullet* MineIn(int column, int row) {
        MyBullet* bullet = tanks->GetNextBullet();
        // The bullet belongs to a cell by being its child, which is how a leaving tank can find
        // it. It is parented before it is laid, and the false keeps its local values instead of
        // its world place.
        bullet->GetTransform().SetParent(&tanks->GetTankBlock(column, row)->GetTransform(), false);
        bullet->SetData();
        bullet->PlacedMine(World({-700, 0}), 1, Record(kCannon));
        return bullet;
    }
};

TEST_F(MyTankControllerTest, CellsAreNamedAndPlacedColumnByColumn) {
    const std::vector<TankBlock*> blocks = tanks->AllBlocks();
    ASSERT_EQ(blocks.size(), 15u);
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 3; ++r) {
            const TankBlock* block = tanks->GetTankBlock(c, r);
            // The running number is 3 * column + row, so cell (2, 1) is TankBlock_7. The sibling
            // index must follow the same order, because draws and ties in the tests below count
            // cells that way.
            EXPECT_EQ(block->GetObject().Name(), "TankBlock_" + std::to_string(3 * c + r));
            EXPECT_EQ(block->column(), c);
            EXPECT_EQ(block->row(), r);
            EXPECT_EQ(block->GetTransform().SiblingIndex(), 3 * c + r);
            // Neighbouring places are neighbouring cells on screen: columns left to right,
            // rows top to bottom.
            const Vec3 at = CellWorld(c, r);
            EXPECT_NEAR(at.x, (-360.0f + kCell * c) * kCanvasScale, 1e-4f);
            EXPECT_NEAR(at.y, (180.0f - kCell * r) * kCanvasScale, 1e-4f);
        }
    }
    // A column or row past the end gives null, not a neighbouring cell: (0, 3) must not turn into
    // number 3, which is cell (1, 0).
    EXPECT_EQ(tanks->GetTankBlock(5, 0), nullptr);
    EXPECT_EQ(tanks->GetTankBlock(0, 3), nullptr);
}

TEST_F(MyTankControllerTest, PurchasesFillRandomFreeCellsUntilTheGridIsFull) {
    // A set drops duplicates, so two tanks sharing a number would leave fewer than 15 entries and
    // fail the comparison below. The numbers are collected at the end because the cells are filled
    // in random order.
    std::set<int> uniques;
    for (int i = 0; i < 15; ++i) {
        tanks->CreateMyTank(kCannon);
        EXPECT_EQ(FullCells(), i + 1);
    }
    for (TankBlock* block : tanks->AllBlocks()) {
        uniques.insert(block->myTank()->myTankBody()->tankinfo()->tankUniqIndex);
    }
    EXPECT_EQ(uniques, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_FALSE(tanks->HasEmptyBlock());
    tanks->CreateMyTank(kCannon);  // no free cell: nothing happens
    // The refused purchase must not use up a number either; the counter stays at the last one
    // given out.
    EXPECT_EQ(tanks->tankUniqIndex(), 15);
    EXPECT_EQ(tanks->RefundAllMyTank(), 15 * ConstValue::REFUND_AMOUNT);
}

TEST_F(MyTankControllerTest, TheCellIsDrawnUniformlyAmongTheFreeOnes) {
    // The same seed draws the same free cell: the draw is over the free cells in column order.
    engine::Random::Global().Seed(42);
    // A second generator with the same seed predicts the draw. The global one is seeded right
    // before the purchase, since any draw in between would put the two out of step.
    engine::Random expected(42);
    tanks->CreateMyTank(kCannon);
    const int first = expected.Range(0, 15);
    // On an empty grid the place among the free cells equals the cell number, and the division
    // undoes 3 * column + row: a draw of 7 means column 2, row 1.
    EXPECT_NE(tanks->GetTankBlock(first / 3, first % 3)->myTank(), nullptr);
}

TEST_F(MyTankControllerTest, ARefundFreesTheCellAndAResetNumbersFromOneAgain) {
    for (int i = 0; i < 4; ++i) {
        tanks->CreateMyTank(kCannon);
    }
    // The refund call returns the sum and leaves the tanks standing: the loop below still finds
    // one, and removing it brings the count from four to three.
    EXPECT_EQ(tanks->RefundAllMyTank(), 4 * 5000);
    MyTank* gone = nullptr;
    for (TankBlock* block : tanks->AllBlocks()) {
        if (block->myTank() != nullptr) {
            gone = block->myTank()->myTankBody();
            break;
        }
    }
    tanks->RemoveMyTank(gone);
    EXPECT_EQ(FullCells(), 3);
    // Removal parks the holder on the free area instead of destroying it, so the child count tells
    // how many are ready for reuse.
    EXPECT_EQ(tanks->freeTankArea()->ChildCount(), 1u);
    tanks->RemoveMyTank(nullptr);  // nothing
    EXPECT_EQ(FullCells(), 3);

    Reset();
    EXPECT_EQ(FullCells(), 0);
    // One holder was parked by the removal above and three more by the reset.
    EXPECT_EQ(tanks->freeTankArea()->ChildCount(), 4u);
    tanks->CreateMyTank(kCannon);
    EXPECT_EQ(tanks->tankUniqIndex(), 1);
    EXPECT_EQ(tanks->freeTankArea()->ChildCount(), 3u);  // a parked holder is reused
}

TEST_F(MyTankControllerTest, ReinforcingAKindRefreshesOnlyThatKind) {
    MyTank* cannon = Body(Place(kCannon, 0, 0));
    MyTank* other = Body(Place(3, 1, 0));
    // Both kinds get a reinforcement, but the event names only the cannon. The cannon goes to 100
    // + 10 % = 110, while the other tank keeps 100 until its own kind is refreshed.
    game->reinforceValue().insert_or_assign(kCannon, 1);
    game->reinforceValue().insert_or_assign(3, 1);
    tanks->OnEventTankReinforce(kCannon);
    EXPECT_EQ(cannon->attackDamage(), 110);
    EXPECT_EQ(other->attackDamage(), 100);
}

// One place for the buff tank and the number of cells that touch it, diagonals included.
struct AuraCase {
    int column;
    int row;
    std::size_t neighbours;
};

TEST_F(MyTankControllerTest, ABuffTankBuffsItsThreeFiveOrEightNeighbours) {
    // Two corners with 3 neighbours, two edge cells with 5, and a middle cell with 8. Two rows or
    // columns lie next to an edge cell's line, but one of them falls off the grid.
    const AuraCase cases[] = {{0, 0, 3}, {4, 2, 3}, {2, 0, 5}, {0, 1, 5}, {2, 1, 8}};
    for (const AuraCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "buff tank in " << c.column << ", " << c.row);
        Reset();
        // The buff tank goes in first, so the cannons placed after it must receive the buff as
        // they arrive; its target list is read once the grid is full.
        MyTank* shield = Body(Place(kShield, c.column, c.row));
        for (int column = 0; column < 5; ++column) {
            for (int row = 0; row < 3; ++row) {
                if (column != c.column || row != c.row) {
                    Place(kCannon, column, row);
                }
            }
        }
        EXPECT_EQ(shield->buffTargetTankList().size(), c.neighbours);
        std::size_t buffed = 0;
        for (TankBlock* block : tanks->AllBlocks()) {
            // All 15 cells are filled by now, so the holder can be used without a null check.
            MyTank* tank = block->myTank()->myTankBody();
            if (tank != shield) {
                // Near means at most one step in both directions, so a diagonal cell counts. For a
                // buff tank in (0, 0) these are (0, 1), (1, 0) and (1, 1).
                const bool near = std::abs(block->column() - c.column) <= 1 &&
                                  std::abs(block->row() - c.row) <= 1;
                EXPECT_EQ(tank->attackDamage(), near ? 120 : 100);
                buffed += near ? 1 : 0;
            }
        }
        EXPECT_EQ(buffed, c.neighbours);
    }
}

TEST_F(MyTankControllerTest, TwoBuffTanksBothCountAndAResentListAddsNothing) {
    MyTank* left = Body(Place(kShield, 0, 1));
    MyTank* right = Body(Place(kShield, 2, 1));
    MyTank* middle = Body(Place(kCannon, 1, 1));
    EXPECT_EQ(middle->dic_Buff.size(), 2u);
    // The two buffs are added before they are applied: 100 x (1 + 0.2 + 0.2) = 140. Applied one
    // after the other they would give 144.
    EXPECT_EQ(middle->attackDamage(), 140);
    // Every placement makes every buff tank send its list again.
    Place(kCannon, 4, 2);
    EXPECT_EQ(middle->dic_Buff.size(), 2u);
    // Buffs are filed under the unique number of the tank that gives them. A list sent again must
    // replace its entry; appending would raise the damage with each later placement.
    EXPECT_EQ(middle->dic_Buff.find(left->tankinfo()->tankUniqIndex)->size(), 1u);
    EXPECT_EQ(middle->attackDamage(), 140);
    // A buff tank taken off withdraws its buff.
    tanks->RemoveMyTank(right);
    EXPECT_EQ(middle->dic_Buff.size(), 1u);
    EXPECT_EQ(middle->attackDamage(), 120);
}

TEST_F(MyTankControllerTest, ABuffedTankShowsTheBuffEffectUntilTheBuffGoes) {
    MyTankParent* holder = Place(kCannon, 1, 1);
    EXPECT_TRUE(holder->dic_MybuffEffect.empty());
    MyTank* shield = Body(Place(kShield, 0, 1));
    // This points at the entry in the holder's table and is read again after the buff tank has
    // gone, so the effect has to stop while its entry stays.
    engine::ParticleEffect* const* effect = holder->dic_MybuffEffect.find(BULLET_TYPE::BUFF_ATTACK);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE((*effect)->IsEmitting());
    EXPECT_EQ((*effect)->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_EQ((*effect)->GetTransform().LocalScale(), Vec3::One() * 20);
    tanks->RemoveMyTank(shield);
    EXPECT_FALSE((*effect)->IsEmitting());
}

TEST_F(MyTankControllerTest, ALeavingLaserTakesItsCellsBulletsAlongAndOtherKindsDoNot) {
    MyTank* cannon = Body(Place(kCannon, 0, 0));
    MyTank* laser = Body(Place(kLaser, 1, 0));
    MyBullet* cannonMine = MineIn(0, 0);
    MyBullet* laserMine = MineIn(1, 0);
    tanks->RemoveMyTank(cannon);
    tanks->RemoveMyTank(laser);
    // A bullet reports isEnable when it is free for reuse, not while it is out. False therefore
    // means that the cannon's mine still lies on the field, and true that the laser's bullet was
    // handed back.
    EXPECT_FALSE(cannonMine->isEnable());
    EXPECT_TRUE(laserMine->isEnable());
}

// The battle in play without its HUD: E_CONTINUE stores E_PLAY, and the pause flag holds the
// play clock (which needs the HUD); the drop does not look at it.
class DropTest : public MyTankControllerTest {
  protected:
    DropTest() {
        game->bPause = true;
        game->ChangeState(GameController::E_GAMESTATE::E_CONTINUE);
    }
    /// Lifts the tank of `from` and lets the copy go at `at` (world), as a drag does.
    void Drop(TankBlock* from, Vec3 at) {
        tanks->MoveNearestPlaceStart(&from->GetTransform(), from->myTank());
        // The place of the copy decides the target cell, not that of the lifted tank, so it is set
        // between start and finish. A finish without a start moves nothing.
        tanks->duplicateTank()->GetTransform().SetPosition(at);
        tanks->MoveNearestPlaceFinish(from);
    }
    TankBlock* Cell(int column, int row) const { return tanks->GetTankBlock(column, row); }
};

TEST_F(DropTest, EqualTanksMergeIntoTheTargetAndFreeTheSource) {
    MyTankParent* source = Place(kCannon, 0, 0);
    MyTank* target = Body(Place(kCannon, 1, 0));
    // The call-backs collect into lists so that the comparisons below check the number of calls as
    // well as their arguments: one merge, and one selection cleared with null.
    std::vector<int> merged;
    std::vector<MyTank*> selected;
    tanks->Del_TankMerge = [&](int kind) { merged.push_back(kind); };
    tanks->Del_TankSelected = [&](MyTank* tank) { selected.push_back(tank); };
    Drop(Cell(0, 0), CellWorld(1, 0));
    EXPECT_EQ(Cell(0, 0)->myTank(), nullptr);
    EXPECT_EQ(Cell(0, 0)->tankblockState(), TankBlock::E_TANKBLOCK_STATE::E_EMPTY);
    EXPECT_EQ(Cell(1, 0)->tankblockState(), TankBlock::E_TANKBLOCK_STATE::E_FULL);
    EXPECT_EQ(target->tankClass(), 1);
    EXPECT_EQ(target->attackDamage(), 200);  // Attack_Merge 100 %
    EXPECT_EQ(source->GetTransform().Parent(), tanks->freeTankArea());
    EXPECT_EQ(merged, (std::vector<int>{kCannon}));
    EXPECT_EQ(selected, (std::vector<MyTank*>{nullptr}));
    EXPECT_FALSE(tanks->duplicateTank()->GetObject().ActiveSelf());
}

TEST_F(DropTest, AMergedOrReinforcedBuffTankGivesItsStrongerAuraToTanksAlreadyBesideIt) {
    // The row is changed through a reference into the table, before the first tank is placed.
    TankBaseData& shieldRow = *table.dic_TankBaseData.find(kShield);
    shieldRow.Skill_Merge = 10;   // +10 % per merge level
    shieldRow.Skill_PowerUp = 5;  // +5 % per reinforcement
    MyTank* shield = Body(Place(kShield, 0, 0));
    Place(kShield, 0, 1);
    MyTank* cannon = Body(Place(kCannon, 1, 0));  // beside both
    // Cells (0, 0) and (0, 1) both touch (1, 0), so the cannon starts with two auras of 20 %.
    ASSERT_EQ(cannon->attackDamage(), 140);
    Drop(Cell(0, 1), CellWorld(0, 0));
    ASSERT_EQ(shield->tankClass(), 1);
    // The merged source takes its entry with it, and the surviving tank has to send its new value
    // to a neighbour that did not move.
    EXPECT_EQ(cannon->dic_Buff.size(), 1u);
    EXPECT_EQ(cannon->attackDamage(), 130) << "one buff tank left, at 20 % + 10 %";
    game->reinforceValue().insert_or_assign(kShield, 1);
    tanks->OnEventTankReinforce(kShield);
    // 20 % + 10 % for the merge + 5 % for the reinforcement, all added before they are applied to
    // 100.
    EXPECT_EQ(cannon->attackDamage(), 135);
    EXPECT_EQ(cannon->dic_Buff.find(shield->tankinfo()->tankUniqIndex)->size(), 1u);
}

TEST_F(DropTest, AnotherKindAnotherLevelOrTheLastLevelPutsTheDraggedTankBack) {
    MyTankParent* dragged = Place(kCannon, 0, 0);
    Place(3, 1, 0);                               // another kind
    MyTank* higher = Body(Place(kCannon, 2, 0));  // another level
    higher->UpgradeTank();
    for (TankBlock* from : {Cell(0, 0)}) {
        Drop(from, CellWorld(1, 0));
        EXPECT_EQ(Cell(0, 0)->myTank(), dragged);
        Drop(from, CellWorld(2, 0));
        EXPECT_EQ(Cell(0, 0)->myTank(), dragged);
    }
    EXPECT_EQ(Body(dragged)->tankClass(), 0);
    EXPECT_EQ(higher->tankClass(), 1);
    // The body hangs below its holder and the holder below the cell, so two steps up must lead
    // back to the source cell.
    EXPECT_EQ(Body(dragged)->GetTransform().Parent()->Parent(), &Cell(0, 0)->GetTransform());

    MyTank* top = Body(Place(kCannon, 0, 2));
    MyTank* alsoTop = Body(Place(kCannon, 1, 2));
    // The levels are written straight into the records to reach the limit without merging. Kind
    // and level now match, so the limit alone is left to refuse the merge.
    top->tankinfo()->tankMergeLv = ConstValue::MAX_MERGE;
    alsoTop->tankinfo()->tankMergeLv = ConstValue::MAX_MERGE;
    Drop(Cell(0, 2), CellWorld(1, 2));
    EXPECT_NE(Cell(0, 2)->myTank(), nullptr);
    EXPECT_EQ(alsoTop->tankClass(), ConstValue::MAX_MERGE);
}

TEST_F(DropTest, ADropOnAnEmptyCellMovesAndBetweenTwoCellsTheEarlierWins) {
    MyTankParent* holder = Place(kCannon, 0, 0);
    // Exactly between (1, 0) and (2, 0): the earlier in column order.
    const Vec3 between = (CellWorld(1, 0) + CellWorld(2, 0)) * 0.5f;
    // The move keeps the holder itself, so the same pointer must turn up in the new cell. Here (1,
    // 0) is number 3 and (2, 0) is number 6, and equal distances go to the lower number.
    Drop(Cell(0, 0), between);
    EXPECT_EQ(Cell(0, 0)->myTank(), nullptr);
    EXPECT_EQ(Cell(1, 0)->myTank(), holder);
    EXPECT_EQ(Cell(2, 0)->myTank(), nullptr);
    // Between rows 1 and 2 of column 3.
    Drop(Cell(1, 0), (CellWorld(3, 1) + CellWorld(3, 2)) * 0.5f);
    EXPECT_EQ(Cell(3, 1)->myTank(), holder);
    // Far off the grid the nearest cell still takes it.
    Drop(Cell(3, 1), World({5000, -5000}));
    EXPECT_EQ(Cell(4, 2)->myTank(), holder);
}

TEST_F(DropTest, DuringADragOnlyTanksThatCouldMergeKeepTheirColour) {
    MyTankParent* dragged = Place(kCannon, 0, 0);
    MyTank* equal = Body(Place(kCannon, 1, 0));
    MyTank* other = Body(Place(3, 2, 0));
    tanks->MoveNearestPlaceStart(&Cell(0, 0)->GetTransform(), dragged);
    EXPECT_TRUE(tanks->duplicateTank()->GetObject().ActiveSelf());
    // The copy shares the record of the lifted tank instead of owning a second one, so a change to
    // that record through either tank affects both.
    EXPECT_EQ(tanks->duplicateTank()->myTankBody()->tankinfo(), Body(dragged)->tankinfo());
    EXPECT_EQ(Body(dragged)->tankImage()->GetColor(), ConstValue::DISABLE_COLOR);
    EXPECT_EQ(equal->tankImage()->GetColor(), engine::Color::White());
    EXPECT_EQ(other->tankImage()->GetColor(), ConstValue::DISABLE_COLOR);
    // The copy was never moved here. What matters is that the finish gives the greyed tanks their
    // colour back, whatever becomes of the drop.
    tanks->MoveNearestPlaceFinish(Cell(0, 0));
    EXPECT_EQ(other->tankImage()->GetColor(), engine::Color::White());
}

TEST_F(DropTest, AReleaseWithoutALiftMovesNothing) {
    MyTankParent* holder = Place(kCannon, 0, 0);
    // The copy is put over a free cell on purpose: if the finish went by its place alone, the tank
    // would move to (1, 0).
    tanks->duplicateTank()->GetTransform().SetPosition(CellWorld(1, 0));
    tanks->MoveNearestPlaceFinish(Cell(0, 0));
    EXPECT_EQ(Cell(0, 0)->myTank(), holder);
}

}  // namespace
}  // namespace combat_test
