// Target search: the four selection rules with their ties and the flying rules, the lock-on
// watch at the edge of its circle, and a dead target's replacement.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/BoxArea.h"
#include "game/combat/CombatField.h"
#include "game/combat/TankRange.h"

namespace combat_test {
namespace {

constexpr int kKind = 0;

class TankRangeTest : public CombatField {
  protected:
    /// A range of a tank of the given rules, on a holder in the free area (no attack cycle).
    TankRange* Range(E_TARGET_TYPE rule, E_PRIORITY_TARGET priority = E_PRIORITY_TARGET::NONE,
                     TANKTYPE type = TANKTYPE::ENEMY_FLY) {
        TankBaseData row = Row(kKind, "Cannon Tank", BULLET_TYPE::NORMAL);
        row.PriorityTargetA = rule;
        row.PriorityTargetB = priority;
        row.tanktype = type;
        UseKinds({row});
        SceneObject* made = tanks->TankTemplate->Instantiate(tanks->freeTankArea());
        auto* holder = made->GetComponent<MyTankParent>();
        holder->InitCache();
        holder->SetTankData(Record(kKind));
        return holder->myTankBody()->tankRange();
    }
    /// An enemy held `offset` local units from the range.
    EnemyTank* Near(const TankRange* range, Vec2 offset, int monster = kWalker) {
        const Vec3 at =
            enemyParent->GetTransform().InverseTransformPoint(range->GetTransform().Position());
        return Spawn(at.XY() + offset, monster);
    }
    static std::vector<engine::TriggerArea*> Areas(std::initializer_list<EnemyTank*> enemies) {
        std::vector<engine::TriggerArea*> areas;
        for (EnemyTank* enemy : enemies) {
            areas.push_back(enemy->GetComponent<engine::BoxArea>());
        }
        return areas;
    }
    static SceneObject* Of(EnemyTank* enemy) { return &enemy->GetObject(); }
};

TEST_F(TankRangeTest, EqualDistancesGoToTheLaterForNearestAndTheEarlierForFarthest) {
    TankRange* nearest = Range(E_TARGET_TYPE::NEAREST);
    EnemyTank* left = Near(nearest, {-100, 0});
    EnemyTank* right = Near(nearest, {100, 0});
    EnemyTank* far = Near(nearest, {0, 300});
    EXPECT_EQ(nearest->GetNearestTarget(Areas({left, right})), Of(right));
    EXPECT_EQ(nearest->GetNearestTarget(Areas({right, left})), Of(left));
    EXPECT_EQ(nearest->GetNearestTarget(Areas({far, left, right})), Of(right));
    EXPECT_EQ(nearest->GetFarthestTarget(Areas({left, right})), Of(left));
    EXPECT_EQ(nearest->GetFarthestTarget(Areas({left, far, right})), Of(far));
    EXPECT_EQ(nearest->GetNearestTarget({}), nullptr);
}

TEST_F(TankRangeTest, FlyPriorityBeatsDistanceAndGroundOnlyTanksNeverChooseFlyers) {
    TankRange* fly = Range(E_TARGET_TYPE::NEAREST, E_PRIORITY_TARGET::FLY);
    EnemyTank* ground = Near(fly, {20, 0});
    EnemyTank* farFlyer = Near(fly, {0, 300}, kFlyer);
    EnemyTank* nearFlyer = Near(fly, {0, 150}, kFlyer);
    EXPECT_EQ(fly->GetNearestTarget(Areas({ground, farFlyer})), Of(farFlyer));
    EXPECT_EQ(fly->GetNearestTarget(Areas({farFlyer, ground})), Of(farFlyer));
    EXPECT_EQ(fly->GetNearestTarget(Areas({ground, farFlyer, nearFlyer})), Of(nearFlyer));

    TankRange* groundOnly =
        Range(E_TARGET_TYPE::NEAREST, E_PRIORITY_TARGET::FLY, TANKTYPE::ENEMY_TERRIER);
    EXPECT_EQ(groundOnly->GetNearestTarget(Areas({nearFlyer})), nullptr);
    EXPECT_EQ(groundOnly->GetNearestTarget(Areas({farFlyer, ground, nearFlyer})), Of(ground));
    TankRange* noType = Range(E_TARGET_TYPE::FARTHEST, E_PRIORITY_TARGET::NONE, TANKTYPE::NONE);
    EXPECT_EQ(noType->GetFarthestTarget(Areas({nearFlyer})), nullptr);
}

TEST_F(TankRangeTest, HitPointRulesUseCurrentOrFullHealthAndKeepTheFirstOnATie) {
    TankRange* range = Range(E_TARGET_TYPE::CUR_LOW_HP);
    EnemyTank* a = Near(range, {-50, 0});
    EnemyTank* b = Near(range, {50, 0});
    EnemyTank* c = Near(range, {0, 50});
    b->Attacked(300, nullptr, false);  // b: 700 of 1000
    c->Attacked(100, nullptr, false);  // c: 900 of 1000
    EXPECT_EQ(range->Get_LowHP_Target(Areas({a, b, c}), true), Of(b));
    EXPECT_EQ(range->Get_HighHP_Target(Areas({b, c, a}), true), Of(a));
    // Full health is 1000 for all three: the first in list order stays.
    EXPECT_EQ(range->Get_LowHP_Target(Areas({c, a, b}), false), Of(c));
    EXPECT_EQ(range->Get_HighHP_Target(Areas({b, a, c}), false), Of(b));
}

TEST_F(TankRangeTest, ASearchOverTheCircleFollowsTheRowsRule) {
    TankRange* range = Range(E_TARGET_TYPE::FARTHEST);
    EnemyTank* near = Near(range, {100, 0});
    EnemyTank* far = Near(range, {0, -350});
    Near(range, {900, 0});  // outside the circle
    std::vector<EnemyTank*> told;
    range->Del_SetTarget = [&](EnemyTank* enemy) { told.push_back(enemy); };
    range->SearchTarget();
    EXPECT_EQ(told, (std::vector<EnemyTank*>{far}));
    MoveTo(far, {5000, 5000});  // gone from the circle: the next pass in 0.5 s picks `near`
    Seconds(0.5);
    EXPECT_EQ(told, (std::vector<EnemyTank*>{far, near}));
    MoveTo(near, {5000, 5000});
    Seconds(0.5);
    EXPECT_EQ(told.back(), nullptr);
}

class LockOnTest : public TankRangeTest {
  protected:
    LockOnTest() {
        TankBaseData row = Row(kKind, "Cannon Tank", BULLET_TYPE::NORMAL);
        row.SearchingTarget = SERCHING_TARGET::ONE_TARGET;
        UseKinds({row});
        holder = Place(kKind, 0, 0);
        range = Body(holder)->tankRange();
        cell = enemyParent->GetTransform().InverseTransformPoint(CellWorld(0, 0)).XY();
        range->Del_SetTarget = [this](EnemyTank* enemy) { told.push_back(enemy); };
    }
    MyTankParent* holder = nullptr;
    TankRange* range = nullptr;
    Vec2 cell;
    std::vector<EnemyTank*> told;
};

TEST_F(LockOnTest, ALockedTargetStaysWhileItsBoxTouchesTheCircleAndIsDroppedOnceItLeaves) {
    // Kept by the test that found it: the 110 x 120 box touching the 400-unit circle.
    EnemyTank* enemy = Spawn(cell + Vec2{0, -300});
    range->SearchTarget();
    ASSERT_EQ(told, (std::vector<EnemyTank*>{enemy}));
    MoveTo(enemy, cell + Vec2{0, -400});
    Seconds(1.5);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_FLOAT_EQ(range->nowDistanceToTarget, 400.0f);
    MoveTo(enemy, cell + Vec2{0, -455});  // centre past the edge, box still across it
    Seconds(1.5);
    EXPECT_EQ(told.size(), 1u) << "no drop and no new lock at the edge";
    EXPECT_FLOAT_EQ(range->nowDistanceToTarget, 455.0f);
    MoveTo(enemy, cell + Vec2{0, -461});  // the box's top edge 1 unit clear of the circle
    Seconds(0.5);
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told[1], nullptr);
    EXPECT_EQ(std::count(told.begin(), told.end(), enemy), 1) << "not found again either";
}

TEST_F(LockOnTest, ADeadTargetIsDroppedAndAnotherChosen) {
    EnemyTank* first = Spawn(cell + Vec2{0, -200});
    range->SearchTarget();
    ASSERT_EQ(told, (std::vector<EnemyTank*>{first}));
    EnemyTank* second = Spawn(cell + Vec2{0, -300});
    first->Attacked(5000, nullptr, false);
    first->SetDead();  // the waves hide a dead enemy at once
    Seconds(0.5);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[1], nullptr);
    EXPECT_EQ(told[2], second);
}

}  // namespace
}  // namespace combat_test
