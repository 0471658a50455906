// Bullets: a hit on the target, the flying bonus, splashes and who they reach, flights that end
// without a hit, mines and tornadoes.
#include <gtest/gtest.h>

#include "game/combat/CombatField.h"
#include "game/combat/MyBullet.h"
#include "game/combat/MyBulletRange.h"

namespace combat_test {
namespace {

constexpr int kKind = 0;

class MyBulletTest : public CombatField {
  protected:
    MyBulletTest() { cell = Local(0, 0); }

    /// Sets the one kind of the test and returns a record of it.
    TankInfo* Kind(BULLET_TYPE type, int splash = 0, TANKTYPE tankType = TANKTYPE::ENEMY_FLY,
                   float skillFirst = 0, float during = 0) {
        TankBaseData row = Row(kKind, "Test Tank", type);
        row.SplashRange = splash;
        row.tanktype = tankType;
        row.Skill_First = skillFirst;
        row.during = during;
        UseKinds({row});
        return Record(kKind);
    }
    /// A bullet taken from the pool and put at cell (0, 0), as a tank does before a launch.
    MyBullet* Bullet() {
        MyBullet* bullet = tanks->GetNextBullet();
        bullet->GetTransform().SetParent(&tanks->GetTankBlock(0, 0)->GetTransform(), false);
        bullet->GetTransform().SetLocalPosition({});
        bullet->SetData();
        return bullet;
    }
    [[nodiscard]] Vec2 Local(int column, int row) const {
        return enemyParent->GetTransform().InverseTransformPoint(CellWorld(column, row)).XY();
    }
    Vec2 cell;
};

TEST_F(MyBulletTest, AShotHitsItsTargetOnceAndGoesBackToThePool) {
    TankInfo* info = Kind(BULLET_TYPE::NORMAL);
    EnemyTank* target = Spawn(cell + Vec2{0, -300});
    EnemyTank* inTheWay = Spawn(cell + Vec2{0, -150});
    MyBullet* bullet = Bullet();
    bullet->Shoot(&target->GetTransform(), 40, info);
    EXPECT_FALSE(bullet->isEnable());
    Seconds(0.5);  // 300 units are 1.56 world units: 0.16 s of flight
    EXPECT_EQ(Lost(target), 40.0f);
    EXPECT_EQ(Lost(inTheWay), 0.0f);  // only its own target counts
    EXPECT_TRUE(bullet->isEnable());
    EXPECT_FALSE(bullet->GetObject().ActiveSelf());
    EXPECT_EQ(bullet->GetTransform().Parent(), tanks->bulletArea);
    EXPECT_EQ(tanks->GetNextBullet(), bullet);  // reused first
}

TEST_F(MyBulletTest, TheFlyingBonusCountsOnlyAgainstFlyers) {
    TankInfo* info = Kind(BULLET_TYPE::AIR_ADD, 0, TANKTYPE::ENEMY_FLY, 50);  // skill 0.5
    EnemyTank* walker = Spawn(cell + Vec2{-100, -300});
    EnemyTank* flyer = Spawn(cell + Vec2{100, -300}, kFlyer);
    Bullet()->Shoot(&walker->GetTransform(), 101, info);
    Bullet()->Shoot(&flyer->GetTransform(), 101, info);
    Seconds(0.5);
    EXPECT_EQ(Lost(walker), 101.0f);
    EXPECT_EQ(Lost(flyer), 151.0f);  // 101 + trunc(0.5 x 101)
}

struct SplashCase {
    TANKTYPE type;
    bool flyerHit;
};

TEST_F(MyBulletTest, ASplashHitsEveryoneInItsCircleButFlyersOnlyForAirTanks) {
    const SplashCase cases[] = {
        {TANKTYPE::ENEMY_TERRIER, false}, {TANKTYPE::NONE, false}, {TANKTYPE::ENEMY_FLY, true}};
    for (const SplashCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TankInfo* info = Kind(BULLET_TYPE::NORMAL, 100, c.type);
        EnemyTank* target = Spawn(cell + Vec2{0, -300});
        EnemyTank* beside = Spawn(cell + Vec2{120, -300});
        EnemyTank* flyer = Spawn(cell + Vec2{-120, -320}, kFlyer);
        EnemyTank* outside = Spawn(cell + Vec2{400, -300});
        Bullet()->Shoot(&target->GetTransform(), 30, info);
        Seconds(0.5);
        EXPECT_EQ(Lost(target), 30.0f);
        EXPECT_EQ(Lost(beside), 30.0f);
        EXPECT_EQ(Lost(flyer), c.flyerHit ? 30.0f : 0.0f);
        EXPECT_EQ(Lost(outside), 0.0f);
        for (EnemyTank* enemy : {target, beside, flyer, outside}) {
            enemy->SetDead();
        }
    }
}

TEST_F(MyBulletTest, AFlightWithoutAHitEndsAtProgressTwo) {
    TankInfo* info = Kind(BULLET_TYPE::NORMAL);
    // A target with no trigger area is never touched: 384 units are 2 world units, d0 / 10 =
    // 0.2 s, so the bullet hides after 0.4 s.
    SceneObject* marker = Make("Marker", enemyParent);
    marker->GetTransform().SetLocalPosition(Vec3(cell + Vec2{0, -384}));
    MyBullet* bullet = Bullet();
    bullet->Shoot(&marker->GetTransform(), 10, info);
    Frames(25);  // 0.39 s
    EXPECT_FALSE(bullet->isEnable());
    Frames(2);
    EXPECT_TRUE(bullet->isEnable());
}

TEST_F(MyBulletTest, ATargetThatDiesInFlightTakesNothingMore) {
    TankInfo* info = Kind(BULLET_TYPE::NORMAL);
    EnemyTank* target = Spawn(cell + Vec2{0, -380});
    MyBullet* bullet = Bullet();
    bullet->Shoot(&target->GetTransform(), 10, info);
    Frames(2);
    target->Attacked(995, nullptr, false);  // 5 left
    target->Attacked(5, nullptr, false);    // dead, still on the field
    Frames(2);
    EXPECT_TRUE(bullet->isEnable());
    EXPECT_EQ(target->CurrentHP(), 0.0f);
}

TEST_F(MyBulletTest, AMineWaitsForTheFirstLivingGroundEnemy) {
    TankInfo* info = Kind(BULLET_TYPE::MINE);
    const Vec2 spot = cell + Vec2{0, -600};
    MyBullet* mine = Bullet();
    mine->PlacedMine(World(spot), 70, info);
    Seconds(1);
    EXPECT_NEAR(mine->GetTransform().Position().x, World(spot).x, 1e-4f);
    EXPECT_NEAR(mine->GetTransform().Position().y, World(spot).y, 1e-4f);

    EnemyTank* flyer = Spawn(spot, kFlyer);
    EnemyTank* dead = Spawn(spot);
    dead->Attacked(1000, nullptr, false);
    Seconds(0.25);
    EXPECT_FALSE(mine->isEnable());
    EXPECT_EQ(Lost(flyer), 0.0f);
    EnemyTank* walker = Spawn(spot + Vec2{30, 0});
    Seconds(0.25);
    EXPECT_EQ(Lost(walker), 70.0f);
    EXPECT_TRUE(mine->isEnable());
}

TEST_F(MyBulletTest, ATornadoHitsEveryEntryForItsLifetime) {
    // WIND: the skill value is `during` seconds (2 here).
    TankInfo* info = Kind(BULLET_TYPE::WIND, 0, TANKTYPE::ENEMY_FLY, 5, 2);
    const Vec2 spot = cell + Vec2{0, -600};
    MyBullet* tornado = Bullet();
    tornado->SubAttack(World(spot), 25, info);
    ASSERT_NE(tornado->subAttackEffect(), nullptr);
    EXPECT_EQ(tornado->subAttackEffect()->Name(), "fx_tornado");
    EnemyTank* enemy = Spawn(spot);
    Frames(2);
    EXPECT_EQ(Lost(enemy), 25.0f);
    Frames(10);
    EXPECT_EQ(Lost(enemy), 25.0f);  // staying inside is one entry
    MoveTo(enemy, spot + Vec2{0, 500});
    Frames(2);
    MoveTo(enemy, spot);
    Frames(2);
    EXPECT_EQ(Lost(enemy), 50.0f);
    EXPECT_FALSE(tornado->isEnable());
    // 2 s after the launch (16 frames gone): gone, its effect parked for the next tornado.
    Frames(128 - 16 - 1);
    EXPECT_FALSE(tornado->isEnable());
    Frames(1);
    EXPECT_TRUE(tornado->isEnable());
    EXPECT_EQ(
        tanks->GetRecycleBulletEffect("fx_tornado", "Effects/fx_tornado")->GetTransform().Parent(),
        tanks->bulletArea);
}

TEST_F(MyBulletTest, PauseFreezesFlightsAndTornadoTime) {
    TankInfo* info = Kind(BULLET_TYPE::WIND, 0, TANKTYPE::ENEMY_FLY, 5, 1);
    MyBullet* tornado = Bullet();
    tornado->SubAttack(World(cell + Vec2{0, -600}), 25, info);
    game->bPause = true;
    Seconds(3);
    EXPECT_FALSE(tornado->isEnable());
    game->bPause = false;
    Seconds(1);
    EXPECT_TRUE(tornado->isEnable());
}

}  // namespace
}  // namespace combat_test
