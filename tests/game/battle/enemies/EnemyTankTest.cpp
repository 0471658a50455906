// The enemy unit: hit points, walking the loop at constant speed, the walking frames, hits,
// kills and removal, the flying lift, the health bar over the creature, and damage over time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxArea.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/LayoutRect.h"
#include "game/battle/enemies/EnemyField.h"
#include "game/combat/DebuffAttack.h"

namespace enemy_test {
namespace {

// Drives an enemy through the fixture and reads back its position, hit points, sprite, health bar
// and events. Time moves in steps of 1/64 s through Frames and Seconds, so distances and tick
// times come out exact and can be compared for equality. Spawn already takes the first walking
// step, which is why several step counts below are one short of the full distance. Damage goes in
// through Attacked and comes back through Del_Attacked and Del_EnemyDie; SetDead then retires the
// enemy, and SetTankData gives the same object a new life. TEST_F builds a new fixture for each
// test, so no enemy carries over.
class EnemyTankTest : public EnemyField {};

TEST_F(EnemyTankTest, HitPointsComeFromTheRowAndTheStageLevel) {
    struct Case {
        int level;
        float hp;
    };
    // The cases fit 100 + 20 x level: level 3 gives 160 and level -1 gives 80, so a negative level
    // weakens the monster instead of being clamped to 0.
    for (const Case c : {Case{3, 160}, Case{0, 100}, Case{-1, 80}}) {
        EnemyTank* enemy = Spawn(kSlime, c.level);
        EXPECT_EQ(enemy->CurrentHP(), c.hp) << "level " << c.level;
        EXPECT_EQ(enemy->myOriginHP(), c.hp) << "level " << c.level;
        EXPECT_FALSE(enemy->isDead());
        EXPECT_EQ(enemy->hpBar()->FillAmount(), 1.0f);
    }
}

TEST_F(EnemyTankTest, EverySegmentIsWalkedAtTheSameLinearSpeed) {
    // Speed 1: the first stretch (100 units) takes 2 s, every 200-unit side 4 s; speed 2 halves
    // both. The spawn's own step is the first of them.
    struct Case {
        int monster;
        // Steps are seconds x 64. For the slime, 2 s give 128 and 4 s give 256, which is 0.78125
        // units per step on both stretches.
        int firstSteps;
        int sideSteps;
    };
    for (const Case c : {Case{kSlime, 128, 256}, Case{kRunner, 64, 128}}) {
        SCOPED_TRACE(c.monster);
        EnemyTank* enemy = Spawn(c.monster);
        EXPECT_EQ(At(enemy), (Vec2{0, -100 + 100.0f / static_cast<float>(c.firstSteps)}));
        // The index stays at -1 on the way in and jumps straight to 1 when way point 0 is reached,
        // so 0 is not seen here.
        EXPECT_EQ(enemy->nextWayindex(), -1);
        // The spawn's step plus these makes firstSteps - 1, one short of the way point; the next
        // single step must land on it exactly.
        Frames(c.firstSteps - 2);
        EXPECT_EQ(enemy->nextWayindex(), -1) << "one step before the first way point";
        Frames(1);
        EXPECT_EQ(At(enemy), WayPoint(0));
        EXPECT_EQ(enemy->nextWayindex(), 1);
        Frames(c.sideSteps - 1);
        EXPECT_EQ(enemy->nextWayindex(), 1);
        Frames(1);
        EXPECT_EQ(At(enemy), WayPoint(1));
        EXPECT_EQ(enemy->nextWayindex(), 2);
        enemy->SetDead();
    }
}

TEST_F(EnemyTankTest, AfterTheLastWayPointTheEnemyGoesRoundTheLoopAgain) {
    EnemyTank* enemy = Spawn(kRunner);
    std::vector<int> passed;
    int last = enemy->nextWayindex();
    // The loop runs 1215 frames; with the spawn's step that is 1216 = 64 + 9 x 128. The way in
    // gives one index change and the nine sides give nine more, hence ten entries ending on way
    // point 1.
    for (int step = 1; step < 64 + 128 * 9; ++step) {
        Frames(1);
        if (enemy->nextWayindex() != last) {
            last = enemy->nextWayindex();
            passed.push_back(last);
        }
    }
    EXPECT_EQ(passed, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(At(enemy), WayPoint(1));
}

TEST_F(EnemyTankTest, TheWalkingFramesFollowTheDirectionOfEachSegment) {
    WriteWalkingAtlas();
    EnemyTank* enemy = Spawn(kSlime, 0, 9);
    const auto shown = [&] { return enemy->tankImage()->GetSprite()->Name(); };
    EXPECT_EQ(shown(), "enemy_Slime_back_1") << "walking up the screen shows the back at once";

    // Frames change every 0.15 s (ten steps of 1/64 s), cycling 1, 2, 3.
    std::vector<std::string> changes;
    std::vector<int> changeSteps;
    std::string last = shown();
    // Together with the spawn's step this covers the way in and one full round of four sides, 1152
    // steps.
    for (int step = 1; step < 128 + 4 * 256; ++step) {
        Frames(1);
        if (shown() != last) {
            last = shown();
            changes.push_back(last);
            changeSteps.push_back(step);
        }
    }
    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(changes.begin(), changes.begin() + 3),
              (std::vector<std::string>{"enemy_Slime_back_2", "enemy_Slime_back_3",
                                        "enemy_Slime_back_1"}));
    for (std::size_t i = 1; i < changeSteps.size(); ++i) {
        // 0.15 s is 9.6 steps, so a change falls on the tenth. Equal gaps across the corners also
        // show that a turn neither restarts the frame timer nor swaps the picture early: the new
        // facing waits for the next change.
        EXPECT_EQ(changeSteps[i] - changeSteps[i - 1], 10) << "change " << i;
    }
    // Right along the bottom, up the right side, left along the top, down the left side.
    const auto facingAt = [&](int step) {
        std::string facing;
        for (std::size_t i = 0; i < changeSteps.size() && changeSteps[i] <= step; ++i) {
            facing = changes[i].substr(std::string("enemy_Slime_").size());
            facing = facing.substr(0, facing.find('_'));
        }
        return facing;
    };
    EXPECT_EQ(facingAt(120), "back");
    // Sampled a few steps before the next corner, at 378 of 384, so the change that follows a turn
    // by up to ten steps has long happened.
    EXPECT_EQ(facingAt(128 + 250), "right");
    EXPECT_EQ(facingAt(128 + 256 + 250), "back");
    EXPECT_EQ(facingAt(128 + 512 + 250), "left");
    EXPECT_EQ(facingAt(128 + 768 + 250), "front");
}

TEST_F(EnemyTankTest, AMissingWalkingSpriteLeavesThePreviousOne) {
    WriteWalkingAtlas();
    AddMonster(9, "Ghoul", 100, 0, 1.0f, false);  // the atlas has no frames of it
    EnemyTank* enemy = Spawn(9, 0, 9);
    EXPECT_EQ(enemy->tankImage()->GetSprite(), nullptr);
    // Long enough for about four frame changes. No sprite was shown before, so the previous one
    // that has to survive them is null.
    Frames(40);
    EXPECT_EQ(enemy->tankImage()->GetSprite(), nullptr);
}

TEST_F(EnemyTankTest, APausedBattleStopsTheWalk) {
    EnemyTank* enemy = Spawn();
    Frames(10);
    const Vec2 before = At(enemy);
    game->bPause = true;
    Frames(30);
    EXPECT_EQ(At(enemy), before);
    game->bPause = false;
    Frames(1);
    EXPECT_NE(At(enemy), before);
}

TEST_F(EnemyTankTest, AFlyingEnemysImageAndHitBoxSitFiftyUnitsAboveItsPath) {
    for (const auto& [monster, lift] : {std::pair{kBat, 50.0f}, std::pair{kSlime, 0.0f}}) {
        EnemyTank* enemy = Spawn(monster);
        EXPECT_EQ(enemy->bFlying(), monster == kBat);
        // The picture and the hit box are lifted separately while the enemy's own transform stays
        // on the path, so the two must agree or shots would touch empty air.
        EXPECT_EQ(enemy->tankImage()->GetTransform().LocalPosition(), (Vec3{0, lift, 0}));
        EXPECT_EQ(enemy->GetComponent<engine::BoxArea>()->Offset(), (Vec2{0, lift}));
    }
    // A pooled flyer reused for a ground monster comes down again.
    EnemyTank* enemy = Spawn(kBat);
    enemy->SetDead();
    // The lift has to be written for ground monsters too; setting it just for flyers would leave
    // the bat's 50 on the slime.
    enemy->SetTankData(*table.GetEnemies(kSlime), 0, 1);
    EXPECT_EQ(enemy->GetComponent<engine::BoxArea>()->Offset(), (Vec2{0, 0}));
}

TEST_F(EnemyTankTest, TheHealthBarSitsJustAboveEachCreaturesDrawnTop) {
    constexpr int kGoblin = 7;
    constexpr int kOrc = 8;
    AddMonster(kGoblin, "Goblin", 100, 10, 1.0f, false);
    AddMonster(kOrc, "Orc", 100, 10, 1.0f, false);
    for (const int monster : {kSlime, kGoblin, kOrc, kBat}) {
        EnemyTank* enemy = Spawn(monster);
        SCOPED_TRACE(enemy->monsterInfo().Name);
        // The highest row with anything drawn in any of the creature's walking pictures,
        // measured in their pixels (a picture's box shows its sprite one unit per pixel,
        // centred).
        int firstRow = 1 << 20;
        int height = 0;
        for (const char* facing : {"front", "back", "left", "right"}) {
            for (int frame = 1; frame <= 3; ++frame) {
                const auto sprite = engine::Resources::Instance().LoadAtlasSprite(
                    "Monsters_chapter1", "enemy_" + enemy->monsterInfo().Name + "_" + facing + "_" +
                                             std::to_string(frame));
                ASSERT_NE(sprite, nullptr);
                const auto pixels = sprite->GetTexture()->Pixels();
                ASSERT_FALSE(pixels.empty());
                // The height of the last picture loaded is used for the whole creature, which
                // relies on its twelve pictures being equally tall.
                height = sprite->Height();
                // Finds the pixel inside the atlas texture: the sprite's corner is added to x and
                // y, and the fourth of the pixel's four bytes is its alpha.
                const auto alpha = [&](int x, int y) {
                    return pixels[(static_cast<std::size_t>(sprite->Rect().y + y) *
                                       static_cast<std::size_t>(sprite->GetTexture()->Width()) +
                                   static_cast<std::size_t>(sprite->Rect().x + x)) *
                                      4u +
                                  3u];
                };
                for (int y = 0; y < std::min(firstRow, sprite->Height()); ++y) {
                    bool drawn = false;
                    for (int x = 0; x < sprite->Width() && !drawn; ++x) {
                        // Pixels less than about half opaque do not count, so a faint edge or glow
                        // does not raise the measured top.
                        drawn = alpha(x, y) >= 128;
                    }
                    if (drawn) {
                        firstRow = y;
                        break;
                    }
                }
            }
        }
        const float lift = enemy->bFlying() ? EnemyTank::flyingY : 0.0f;
        // Rows count down from the top while y points up. With height 100, first row 10 and lift
        // 50 the top is 50 + 50 - 10 = 90, and the bar's bottom may then lie from 90 to 106.
        const float drawnTop =
            lift + static_cast<float>(height) * 0.5f - static_cast<float>(firstRow);
        const engine::Transform* bar = enemy->GetTransform().Find("HpBarBG");
        ASSERT_NE(bar, nullptr);
        const float barBottom =
            bar->LocalPosition().y - engine::LayoutRect::Of(bar->GetObject())->Size().y * 0.5f;
        EXPECT_GE(barBottom, drawnTop) << "the bar covers the creature's head";
        EXPECT_LE(barBottom, drawnTop + 16) << "the bar floats above the creature";
    }
}

TEST_F(EnemyTankTest, AHitShowsItsNumberLowersTheBarAndRaisesTheHitEvent) {
    EnemyTank* enemy = Spawn(kSlime, 3);  // 160 HP
    std::vector<int> hitBy;
    enemy->Del_Attacked = [&](EnemyTank* hit, int index) {
        EXPECT_EQ(hit, enemy);
        hitBy.push_back(index);
    };
    // 160 - 40 leaves 120, and 120 / 160 fills 0.75 of the bar. The event carries 6, the tank's
    // third argument, and not the 1 before it.
    enemy->Attacked(40, Tank(BULLET_TYPE::NORMAL, 1, 6), false);
    EXPECT_EQ(enemy->CurrentHP(), 120.0f);
    EXPECT_EQ(enemy->hpBar()->FillAmount(), 0.75f);
    EXPECT_EQ(hitBy, std::vector<int>{6});
    EXPECT_EQ(NumbersShowing(), 1);
    EXPECT_EQ(numbers->DamageTextList().front()->DamageLabel()->GetText(), "40");
    EXPECT_TRUE(enemy->dic_Debuff().empty()) << "a plain hit leaves no debuff";
}

TEST_F(EnemyTankTest, TheKillingHitStopsTheWalkAndRaisesTheDeathOnce) {
    EnemyTank* enemy = Spawn();  // 100 HP
    int deaths = 0;
    enemy->Del_EnemyDie = [&](EnemyTank*) { ++deaths; };
    TankInfo* tank = Tank(BULLET_TYPE::NORMAL);
    enemy->Attacked(60, tank, false);
    EXPECT_EQ(deaths, 0);
    // 60 + 40 takes exactly the 100 hit points: reaching zero is already death. The handler here
    // does not call SetDead, so what follows is the effect of the hit alone.
    enemy->Attacked(40, tank, false);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(enemy->isDead());
    const Vec2 where = At(enemy);
    Frames(20);
    EXPECT_EQ(At(enemy), where) << "a dead enemy walks no further";

    enemy->Attacked(40, tank, false);
    EXPECT_EQ(deaths, 1) << "a hit on a dead enemy changes nothing";
    EXPECT_EQ(enemy->CurrentHP(), 0.0f);
}

TEST_F(EnemyTankTest, RemovalRaisesNothingAndHidesTheEnemy) {
    EnemyTank* enemy = Spawn();
    int events = 0;
    enemy->Del_EnemyDie = [&](EnemyTank*) { ++events; };
    enemy->Del_Attacked = [&](EnemyTank*, int) { ++events; };
    // A damage of -1 without a tank is the removal signal, not an amount: the hit points go to 0
    // instead of rising to 101.
    enemy->Attacked(-1, nullptr, false);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(enemy->isDead());
    EXPECT_EQ(enemy->CurrentHP(), 0.0f);
    EXPECT_EQ(enemy->hpBar()->FillAmount(), 0.0f);
    EXPECT_FALSE(enemy->GetObject().ActiveSelf());
    EXPECT_EQ(NumbersShowing(), 0);
}

TEST_F(EnemyTankTest, DamageOverTimeTicksShowNumbersAndEffectsButAddNoDebuff) {
    EnemyTank* enemy = Spawn(kSlime, 10);  // 300 HP
    TankInfo* poison = Tank(BULLET_TYPE::CONTINUOUS, 7, 10);
    // continuousTime is the gap between ticks and during the length of the effect, so 1 and 2.5
    // allow ticks at 1 s and 2 s but not at 3 s.
    poison->tankBaseData.continuousTime = 1;
    poison->tankBaseData.during = 2.5f;
    int hits = 0;
    enemy->Del_Attacked = [&](EnemyTank*, int index) {
        EXPECT_EQ(index, 10);
        ++hits;
    };
    enemy->Attacked(25, poison, false);
    ASSERT_EQ(enemy->dic_Debuff().size(), 1u);
    // Debuffs are filed under the tank's second argument, 7, while the hit event reports the
    // third, 10. The pointer is kept to show later that a new hit reuses this debuff.
    DebuffAttack* debuff = *enemy->dic_Debuff().find(7);
    Frames(51);  // 0.8 s: the hit's number has gone
    ASSERT_EQ(NumbersShowing(), 0);
    Frames(13);  // 1 s: the first tick
    EXPECT_EQ(hits, 2) << "the hit and one tick";
    // 300 - 25 for the hit - 25 for the tick.
    EXPECT_EQ(enemy->CurrentHP(), 250.0f);
    EXPECT_EQ(NumbersShowing(), 1) << "the tick shows its number";
    EXPECT_EQ(enemy->dic_Debuff().size(), 1u);
    Seconds(2);
    EXPECT_EQ(hits, 3) << "ticks at 1 s and 2 s, then the debuff ended at 2.5 s";
    EXPECT_EQ(enemy->CurrentHP(), 225.0f);
    ASSERT_EQ(enemy->dic_Debuff().size(), 1u) << "damage over time stays filed for the next hit";

    enemy->Attacked(30, poison, false);  // restarts it: later ticks carry the new damage
    EXPECT_EQ(*enemy->dic_Debuff().find(7), debuff) << "one debuff per giving tank";
    Seconds(1);
    // 225 - 30 for the new hit - 30 for its first tick, one full second after the restart.
    EXPECT_EQ(enemy->CurrentHP(), 165.0f);
}

TEST_F(EnemyTankTest, ATickThatKillsEndsTheDebuffsWithTheEnemy) {
    EnemyTank* enemy = Spawn();  // 100 HP
    TankInfo* poison = Tank(BULLET_TYPE::CONTINUOUS, 7, 10);
    poison->tankBaseData.continuousTime = 1;
    poison->tankBaseData.during = 5;
    int deaths = 0;
    enemy->Del_EnemyDie = [&](EnemyTank* dead) {
        ++deaths;
        // This runs inside the debuff's own tick, so SetDead must be able to clear the debuffs
        // while one of them is still working.
        dead->SetDead();  // as the waves controller does
    };
    enemy->Attacked(60, poison, false);
    // The hit leaves 40 and the tick at 1 s takes 60, so that single tick kills.
    Seconds(1.5);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(enemy->dic_Debuff().empty());
    // The list is empty at once, but the component is given one more frame before it is expected
    // to be gone.
    Frames(1);
    EXPECT_EQ(enemy->GetComponent<DebuffAttack>(), nullptr);
    // Ends at about 4.5 s, still within the poison's 5 s, so a surviving debuff would have had
    // ticks left to raise a second death.
    Seconds(3);
    EXPECT_EQ(deaths, 1);
}

TEST_F(EnemyTankTest, AReusedEnemyStartsWithoutTheDebuffsOfItsLastLife) {
    EnemyTank* enemy = Spawn(kSlime, 10);
    TankInfo* poison = Tank(BULLET_TYPE::CONTINUOUS, 7, 10);
    poison->tankBaseData.continuousTime = 1;
    poison->tankBaseData.during = 20;
    enemy->Attacked(10, poison, false);
    enemy->Attacked(-1, nullptr, false);  // removed by a reset while the poison runs
    enemy->InitTank(nullptr);
    enemy->SetTankData(*table.GetEnemies(kSlime), 0, 1);
    // The poison would last 20 s, so a leftover would tick three times here and leave 70 of the
    // new life's 100 hit points.
    Seconds(3);
    EXPECT_EQ(enemy->CurrentHP(), 100.0f);
    EXPECT_TRUE(enemy->dic_Debuff().empty());
    EXPECT_EQ(enemy->GetComponent<DebuffAttack>(), nullptr);
}

}  // namespace
}  // namespace enemy_test
