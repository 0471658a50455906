// The attack cycle and the special kinds: a due shot waiting for a target, the speed
// boost, buff tanks that never fire, the distance rule, the bow's count, mines laid without
// enemies, tornadoes every Skill_First seconds, and the laser mover's run.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/combat/BowTank.h"
#include "game/combat/CombatField.h"
#include "game/combat/LaserTank.h"
#include "game/combat/LaserTankMover.h"
#include "game/combat/MineTank.h"
#include "game/combat/MyBullet.h"
#include "game/combat/TankRange.h"
#include "game/combat/WindTank.h"

namespace combat_test {
namespace {

constexpr int kKind = 0;
// baseSpeed 2500 at level 1: an interval of 2.884058 s, so the timer runs out at 2.684 s.
constexpr float kInterval = 2.884058f;

class SpecialTankTest : public CombatField {
  protected:
    TankBaseData& Kind(BULLET_TYPE type, const std::string& name = "Test Tank") {
        rows.push_back(Row(kKind, name, type));
        rows.back().fire_sound = "none";
        return rows.back();
    }
    /// Takes the kind set with Kind and places one tank of it in cell (column, row).
    MyTank* PlaceKind(int column = 0, int row = 0) {
        UseKinds(rows);
        return Body(Place(kKind, column, row));
    }
    [[nodiscard]] Vec2 Local(int column, int row) const {
        return enemyParent->GetTransform().InverseTransformPoint(CellWorld(column, row)).XY();
    }
    /// Bullets of the pool out on the field now.
    [[nodiscard]] std::vector<MyBullet*> BulletsOut() const {
        std::vector<MyBullet*> out;
        for (TankBlock* block : tanks->AllBlocks()) {
            for (std::size_t i = 0; i < block->GetTransform().ChildCount(); ++i) {
                auto* bullet =
                    block->GetTransform().GetChild(i)->GetObject().GetComponent<MyBullet>();
                if (bullet != nullptr && !bullet->isEnable()) {
                    out.push_back(bullet);
                }
            }
        }
        return out;
    }
    std::vector<TankBaseData> rows;
};

TEST_F(SpecialTankTest, AShotThatFallsDueWithoutATargetGoesAsSoonAsOneIsFound) {
    Kind(BULLET_TYPE::NORMAL);
    PlaceKind();
    Seconds(3.0);  // the shot fell due at 2.68 s with nothing in range
    EnemyTank* enemy = Spawn(Local(0, 0) + Vec2{0, -300});
    Seconds(0.4);  // not yet found: the search passes twice a second
    EXPECT_EQ(Lost(enemy), 0.0f);
    Seconds(0.6);  // found, wound up 0.1 s and a short flight, well before another interval
    EXPECT_EQ(Lost(enemy), 100.0f);
    Seconds(1.0);  // the next interval counts from that shot
    EXPECT_EQ(Lost(enemy), 100.0f);
}

TEST_F(SpecialTankTest, TheDecidedBattleHoldsTheCycle) {
    Kind(BULLET_TYPE::NORMAL);
    PlaceKind();
    EnemyTank* enemy = Spawn(Local(0, 0) + Vec2{0, -300});
    game->bPause = true;
    Seconds(10);
    EXPECT_EQ(Lost(enemy), 0.0f);
    game->bPause = false;
    Seconds(3.2);  // the interval counts from where it stood
    EXPECT_EQ(Lost(enemy), 100.0f);
}

TEST_F(SpecialTankTest, ATankWhoseTargetDiesSearchesAgainAtOnce) {
    Kind(BULLET_TYPE::NORMAL);
    MyTank* tank = PlaceKind();
    EnemyTank* first = Spawn(Local(0, 0) + Vec2{0, -200});
    Seconds(0.5);  // the next pass of the search
    ASSERT_EQ(tank->targetTank(), first);
    EnemyTank* second = Spawn(Local(0, 0) + Vec2{0, -300});
    first->Attacked(5000, nullptr, false);
    first->SetDead();
    tanks->EnemyTankDead(first);
    EXPECT_EQ(tank->targetTank(), second);
}

TEST_F(SpecialTankTest, ATankTurnsToWhereItShoots) {
    Kind(BULLET_TYPE::NORMAL);
    MyTank* tank = PlaceKind(0, 1);
    Spawn(Local(0, 1) + Vec2{-330, 0});  // straight to the left
    Seconds(3.0);
    EXPECT_EQ(tank->tankImage()->GetSprite()->Name(), "unit_cannon_left");
}

TEST_F(SpecialTankTest, ABuffTankNeverFires) {
    Kind(BULLET_TYPE::BUFF_ATTACK).Skill_First = 20;
    MyTank* tank = PlaceKind();
    EnemyTank* enemy = Spawn(Local(0, 0) + Vec2{0, -300});
    Seconds(8);
    EXPECT_EQ(Lost(enemy), 0.0f);
    EXPECT_FALSE(tank->IsTaskRunning("CoAttack"));
    EXPECT_FALSE(tank->IsTaskRunning("CoAttackSpeedTimer"));
}

TEST_F(SpecialTankTest, TheSpeedBoostTriplesTheRateForItsLengthEveryTenSeconds) {
    Kind(BULLET_TYPE::ATTACKSPEED).Skill_First = 2;  // a boost of 2 s
    MyTank* tank = PlaceKind();
    EXPECT_NEAR(tank->attackSpeed(), kInterval, 1e-5f);
    Seconds(9.9);
    EXPECT_NEAR(tank->attackSpeed(), kInterval, 1e-5f);
    Seconds(0.2);
    EXPECT_NEAR(tank->attackSpeed(), kInterval / 3, 1e-5f);
    Seconds(2.0);
    EXPECT_NEAR(tank->attackSpeed(), kInterval, 1e-5f);
    // The next wait began when the boost ended at 12 s, and counts unpaused time only.
    game->bPause = true;
    Seconds(20);
    game->bPause = false;
    Seconds(9.8);
    EXPECT_NEAR(tank->attackSpeed(), kInterval, 1e-5f);
    Seconds(0.2);
    EXPECT_NEAR(tank->attackSpeed(), kInterval / 3, 1e-5f);
}

TEST_F(SpecialTankTest, DistanceShotsGrowWithTheMeasuredDistance) {
    TankBaseData& row = Kind(BULLET_TYPE::DISTANCE);
    row.SearchingTarget = SERCHING_TARGET::ONE_TARGET;
    row.Skill_First = 150;  // 1.5 of the damage at the edge of the range
    PlaceKind();
    EnemyTank* atEdge = Spawn(Local(0, 0) + Vec2{0, -400});
    Seconds(3.2);
    EXPECT_EQ(Lost(atEdge), 150.0f);
    atEdge->Attacked(1000, nullptr, false);
    atEdge->SetDead();
    EnemyTank* halfway = Spawn(Local(0, 0) + Vec2{0, -200});
    Seconds(2.9);
    EXPECT_EQ(Lost(halfway), 75.0f);
}

TEST_F(SpecialTankTest, TheBowAddsItsSkillPerShotAtOneTargetUpToFour) {
    Kind(BULLET_TYPE::REPEAT_ATTACK, "Bow Tank").Skill_First = 7.5f;
    MyTank* tank = PlaceKind();
    ASSERT_NE(dynamic_cast<BowTank*>(tank), nullptr);
    EnemyTank* enemy = Spawn(Local(0, 0) + Vec2{0, -300});
    std::vector<float> shots;
    float before = 0;
    Seconds(1.5);  // half an interval off the shots
    for (int shot = 0; shot < 6; ++shot) {
        Seconds(kInterval);
        shots.push_back(Lost(enemy) - before);
        before = Lost(enemy);
    }
    // 100 plus trunc(7.5 n) for n = 0, 1, 2, 3, 4, 4.
    EXPECT_EQ(shots, (std::vector<float>{100, 107, 115, 122, 130, 130}));
}

TEST_F(SpecialTankTest, ALockedBowKeepsAnEnemyWalkingAlongTheEdgeOfItsRange) {
    // The enemy's centre stays 30 units past the 400-unit circle while its box overlaps it, the
    // way it was found: the lock holds, every shot goes at the interval and the count grows.
    TankBaseData& row = Kind(BULLET_TYPE::REPEAT_ATTACK, "Bow Tank");
    row.Skill_First = 7.5f;
    row.SearchingTarget = SERCHING_TARGET::ONE_TARGET;
    auto* bow = dynamic_cast<BowTank*>(PlaceKind());
    ASSERT_NE(bow, nullptr);
    const Vec2 cell = Local(0, 0);
    constexpr float kEdgeWalk = 430;
    const auto along = [&](double seconds) {
        const auto angle = static_cast<float>(-1.2 + 0.1 * seconds);  // 0.1 rad/s, 43 units/s
        return cell + Vec2{std::cos(angle), std::sin(angle)} * kEdgeWalk;
    };
    EnemyTank* enemy = Spawn(along(0));
    double clock = 0;
    const auto walk = [&](double seconds) {
        for (int frame = static_cast<int>(seconds * 64.0 + 0.5); frame > 0; --frame) {
            clock += kFrameStep;
            MoveTo(enemy, along(clock));
            Frames(1);
        }
    };
    std::vector<float> shots;
    float before = 0;
    walk(1.5);
    ASSERT_EQ(bow->targetTank(), enemy);
    for (int shot = 0; shot < 6; ++shot) {
        walk(kInterval);
        shots.push_back(Lost(enemy) - before);
        before = Lost(enemy);
        EXPECT_EQ(bow->targetTank(), enemy);
    }
    EXPECT_EQ(shots, (std::vector<float>{100, 107, 115, 122, 130, 130}));
    EXPECT_GT(bow->tankRange()->nowDistanceToTarget, 400.0f);
}

TEST_F(SpecialTankTest, TheBowKeepsItsCountAcrossADirectSwitchAndLosesItWithoutATarget) {
    Kind(BULLET_TYPE::REPEAT_ATTACK, "Bow Tank").Skill_First = 10;
    auto* bow = dynamic_cast<BowTank*>(PlaceKind());
    ASSERT_NE(bow, nullptr);
    EnemyTank* first = Spawn(Local(0, 0) + Vec2{0, -300});
    Seconds(2 * kInterval);
    EXPECT_EQ(bow->targetAttackCount(), 2);
    EnemyTank* second = Spawn(Local(0, 0) + Vec2{0, -250});
    bow->GetAttackTaget(second);
    EXPECT_EQ(bow->targetAttackCount(), 2);
    bow->GetAttackTaget(nullptr);
    EXPECT_EQ(bow->targetAttackCount(), 0);
    (void)first;
}

TEST_F(SpecialTankTest, AMineTankLaysAMinePerIntervalOnThePathWithNoEnemyAround) {
    Kind(BULLET_TYPE::MINE, "Mine Tank");
    MyTank* tank = PlaceKind();
    ASSERT_NE(dynamic_cast<MineTank*>(tank), nullptr);
    Seconds(2.8);
    EXPECT_EQ(BulletsOut().size(), 1u);
    Seconds(2 * kInterval + 1.5);  // 10 world units of flight at most
    const std::vector<MyBullet*> mines = BulletsOut();
    ASSERT_EQ(mines.size(), 3u);
    for (MyBullet* mine : mines) {
        // Every mine lies in the box of two consecutive way points: on the square loop.
        const Vec3 at =
            enemyParent->GetTransform().InverseTransformPoint(mine->GetTransform().Position());
        const bool onSide = std::fabs(std::fabs(at.x) - 700) < 0.01f && std::fabs(at.y) <= 450;
        const bool onEnd = std::fabs(std::fabs(at.y) - 450) < 0.01f && std::fabs(at.x) <= 700;
        EXPECT_TRUE(onSide || onEnd) << at.x << ", " << at.y;
    }
}

TEST_F(SpecialTankTest, AWindTankPlacesATornadoEverySkillFirstSecondsAndStillShoots) {
    TankBaseData& row = Kind(BULLET_TYPE::WIND, "Wind Tank");
    row.Skill_First = 5;
    row.during = 1;  // each tornado lasts 1 s
    MyTank* tank = PlaceKind();
    ASSERT_NE(dynamic_cast<WindTank*>(tank), nullptr);
    EnemyTank* enemy = Spawn(Local(0, 0) + Vec2{0, -300});
    auto tornadoes = [&] {
        int count = 0;
        for (MyBullet* bullet : BulletsOut()) {
            count += bullet->isSubAttack() ? 1 : 0;
        }
        return count;
    };
    Seconds(4.9);
    EXPECT_EQ(tornadoes(), 0);
    EXPECT_GT(Lost(enemy), 0.0f);  // ordinary shots meanwhile
    Seconds(0.2);
    EXPECT_EQ(tornadoes(), 1);
    Seconds(1.0);
    EXPECT_EQ(tornadoes(), 0);
    Seconds(3.8);  // 9.9 s
    EXPECT_EQ(tornadoes(), 0);
    Seconds(0.2);
    EXPECT_EQ(tornadoes(), 1);
}

class LaserTest : public SpecialTankTest {
  protected:
    LaserTest() {
        TankBaseData& row = Kind(BULLET_TYPE::SATELLITE, "Laser Tank");
        row.during = 10;
        UseKinds(rows);
        info = Record(kKind);
        mover = tanks->GetLaserMoverObject(&enemyParent->GetTransform())
                    ->GetComponent<LaserTankMover>();
    }
    /// Starts the mover at `enemy` as a beam does.
    void Fire(EnemyTank* enemy, int damage = 10) {
        engine::Transform& moverTransform = mover->GetTransform();
        moverTransform.SetParent(&enemy->GetTransform(), false);
        moverTransform.SetLocalPosition({});
        moverTransform.SetParent(&enemyParent->GetTransform(), true);
        mover->GetObject().SetActive(true);
        mover->SetMover(&enemy->GetTransform(), damage, info);
    }
    /// A walking enemy held where it is `walked` seconds after it began to walk towards way
    /// point `next` (-1: the first stretch from the start point).
    EnemyTank* HeldOnWayTo(int next, double walked = 0.125, int monster = kWalker) {
        EnemyTank* enemy = Spawn({}, monster, true);
        for (int i = 0; i < 64 * 30 && enemy->nextWayindex() != next; ++i) {
            Frames(1);
        }
        Seconds(walked);
        enemy->StopTask("CoFollowtheWay");
        return enemy;
    }
    [[nodiscard]] Vec2 MoverAt() const { return mover->GetTransform().LocalPosition().XY(); }

    TankInfo* info = nullptr;
    LaserTankMover* mover = nullptr;
};

TEST_F(LaserTest, TheMoverRunsBackAlongThePathAtTheStartStretchsPace) {
    // Held 0.125 s after turning up the right side towards W[2], 28.125 units past W[1]: the
    // mover heads back for W[1], then along the bottom for W[0].
    EnemyTank* enemy = HeldOnWayTo(2);
    Fire(enemy);
    // The pace is half the start stretch (450 units) per second, whatever the segment.
    Seconds(0.125);
    EXPECT_NEAR(MoverAt().x, kWay[1].x, 0.01f);
    EXPECT_NEAR(MoverAt().y, kWay[1].y, 0.01f);
    Seconds(1);
    EXPECT_NEAR(MoverAt().x, kWay[1].x - 225, 0.05f);
    EXPECT_NEAR(MoverAt().y, kWay[1].y, 0.01f);
}

TEST_F(LaserTest, AnEnemyStillOnItsFirstStretchSendsTheMoverForwardToTheFirstWayPoint) {
    EnemyTank* enemy = HeldOnWayTo(-1);
    Fire(enemy);
    const float toW0 = Vec2::Distance(MoverAt(), kWay[0].XY());
    Seconds(toW0 / 225.0f + 0.1f);
    // Past W[0] and on towards W[3], up the left side.
    EXPECT_NEAR(MoverAt().x, kWay[0].x, 0.01f);
    EXPECT_GT(MoverAt().y, kWay[0].y);
}

TEST_F(LaserTest, EachEnemyIsHitOncePerRunAndGroundOnlyLasersPassFlyers) {
    EnemyTank* enemy = HeldOnWayTo(1, 2.0);  // 450 units along the bottom side
    const Vec2 at = enemy->GetTransform().LocalPosition().XY();
    EnemyTank* flyer = Spawn(at + Vec2{-120, 0}, kFlyer);
    EnemyTank* walker = Spawn(at + Vec2{-240, 0});
    Fire(enemy, 40);
    Seconds(3);
    EXPECT_EQ(Lost(enemy), 40.0f);
    EXPECT_EQ(Lost(flyer), 40.0f);
    EXPECT_EQ(Lost(walker), 40.0f);
    EXPECT_EQ(mover->hitCount(), 3u);
    MoveTo(walker, MoverAt());  // touched again in the same run
    Frames(3);
    EXPECT_EQ(Lost(walker), 40.0f);

    info->tankBaseData.tanktype = TANKTYPE::ENEMY_TERRIER;
    Fire(enemy, 40);
    Seconds(3);
    EXPECT_EQ(Lost(enemy), 80.0f);
    EXPECT_EQ(Lost(flyer), 40.0f);  // passed without a hit
    EXPECT_EQ(Lost(walker), 80.0f);
}

TEST_F(LaserTest, PauseHoldsTheMoverAndItsTime) {
    EnemyTank* enemy = HeldOnWayTo(1);
    Fire(enemy);
    Seconds(1);
    const Vec2 at = MoverAt();
    const float elapsed = mover->elapsedTime();
    game->bPause = true;
    Seconds(20);
    EXPECT_EQ(MoverAt(), at);
    EXPECT_EQ(mover->elapsedTime(), elapsed);
    EXPECT_FALSE(mover->bDone);
    game->bPause = false;
    Seconds(9.1);
    EXPECT_TRUE(mover->bDone);
    EXPECT_FALSE(mover->GetObject().ActiveSelf());
}

TEST_F(LaserTest, ABeamFollowsItsMoverAndEndsWithIt) {
    UseKinds(rows);
    MyTank* tank = Body(Place(kKind, 0, 0));
    ASSERT_NE(dynamic_cast<LaserTank*>(tank), nullptr);
    EnemyTank* enemy = Spawn(Local(0, 0) + Vec2{0, -340});
    Seconds(3.0);
    std::vector<MyBullet*> beams = BulletsOut();
    ASSERT_EQ(beams.size(), 1u);
    ASSERT_NE(beams[0]->laserMoverObj(), nullptr);
    auto* run = beams[0]->laserMoverObj()->GetComponent<LaserTankMover>();
    EXPECT_FALSE(run->bDone);
    EXPECT_EQ(Lost(enemy), 100.0f);  // the mover's first touch
    Seconds(10);
    EXPECT_TRUE(run->bDone);
    EXPECT_TRUE(beams[0]->isEnable());
}

}  // namespace
}  // namespace combat_test
