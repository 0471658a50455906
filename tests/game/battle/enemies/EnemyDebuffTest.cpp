// Slows and stuns on an enemy: how much and how long they act, restarts by new hits, two
// slowing tanks, stuns and slows over each other, and the stun chance drawn per hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/resources/Sprite.h"
#include "game/battle/enemies/EnemyField.h"
#include "game/combat/DebuffAttack.h"

namespace enemy_test {
namespace {

constexpr int kIce = 7;     // slows
constexpr int kFrost = 17;  // slows harder, for less time
constexpr int kBolt = 5;    // stuns

class EnemyDebuffTest : public EnemyField {
  protected:
    /// How far the enemy walks in `steps` steps (it stays on one segment in these tests).
    float Walk(EnemyTank* enemy, int steps) {
        const Vec2 from = At(enemy);
        Frames(steps);
        return Vec2::Distance(from, At(enemy));
    }
    static float FullSpeed(const EnemyTank* enemy) {
        return enemy->monsterInfo().BaseSpeed * enemy->distanceRatio;
    }
};

TEST_F(EnemyDebuffTest, ASlowOfThirtyWalksTheEnemyAtSeventyPercentUntilItEnds) {
    Kind(kIce, BULLET_TYPE::MOVE_DECREASE, 30, 2.0f);  // lasts its skill value: 2 s at level 1
    EnemyTank* enemy = Spawn();
    Frames(4);
    const float full = Walk(enemy, 16);  // 16 steps of the 100-unit stretch: 12.5 units
    ASSERT_FLOAT_EQ(full, 12.5f);

    enemy->Attacked(1, Record(kIce, 1), false);
    EXPECT_FLOAT_EQ(enemy->moveDecreseDebuffValue, 0.3f);
    EXPECT_FLOAT_EQ(enemy->tempSpeed, 0.7f * FullSpeed(enemy));
    EXPECT_NEAR(Walk(enemy, 16), 0.7f * full, 1e-3);

    Frames(127 - 16 - 1);  // the hit's own step is the first of the 2 s
    EXPECT_FLOAT_EQ(enemy->tempSpeed, 0.7f * FullSpeed(enemy));
    Frames(1);
    EXPECT_EQ(enemy->moveDecreseDebuffValue, 0.0f);
    EXPECT_FLOAT_EQ(enemy->tempSpeed, FullSpeed(enemy));
    EXPECT_TRUE(enemy->dic_Debuff().empty());
    Frames(1);
    EXPECT_EQ(enemy->GetComponent<DebuffAttack>(), nullptr) << "an ended slow is destroyed";
}

TEST_F(EnemyDebuffTest, ANewHitOfTheSameTankGivesTheSlowItsFullLengthFromThatHit) {
    Kind(kIce, BULLET_TYPE::MOVE_DECREASE, 30, 2.0f);
    EnemyTank* enemy = Spawn();
    TankInfo* ice = Record(kIce, 1);
    enemy->Attacked(1, ice, false);
    Frames(96);  // 1.5 s
    enemy->Attacked(1, ice, false);
    EXPECT_EQ(enemy->dic_Debuff().size(), 1u);
    Frames(126);
    EXPECT_GT(enemy->moveDecreseDebuffValue, 0.0f) << "3.5 s after the first hit: still slow";
    Frames(1);
    EXPECT_EQ(enemy->moveDecreseDebuffValue, 0.0f);
}

TEST_F(EnemyDebuffTest, OfTwoSlowsTheLastAppliedCountsUntilTheLastOneEnds) {
    Kind(kIce, BULLET_TYPE::MOVE_DECREASE, 30, 3.0f);
    Kind(kFrost, BULLET_TYPE::MOVE_DECREASE, 50, 1.0f);
    EnemyTank* enemy = Spawn();
    enemy->Attacked(1, Record(kIce, 1), false);
    Frames(32);
    enemy->Attacked(1, Record(kFrost, 2), false);
    EXPECT_FLOAT_EQ(enemy->moveDecreseDebuffValue, 0.5f);
    Frames(70);  // the frost has ended; the ice is still filed
    EXPECT_EQ(enemy->dic_Debuff().size(), 1u);
    EXPECT_FLOAT_EQ(enemy->moveDecreseDebuffValue, 0.5f) << "the frost's end changes nothing";
    Frames(88);  // 190 steps since the ice's hit
    EXPECT_FLOAT_EQ(enemy->moveDecreseDebuffValue, 0.5f);
    Frames(1);
    EXPECT_EQ(enemy->moveDecreseDebuffValue, 0.0f);
    EXPECT_TRUE(enemy->dic_Debuff().empty());
}

TEST_F(EnemyDebuffTest, AStunStopsWalkAndFramesAndItsEndLeavesARunningSlow) {
    WriteWalkingAtlas();
    Kind(kIce, BULLET_TYPE::MOVE_DECREASE, 30, 4.0f);
    Kind(kBolt, BULLET_TYPE::RIGIDSHOT, 100, 1.0f);  // skill value 1: every hit stuns
    EnemyTank* enemy = Spawn(kSlime, 0, 9);
    Frames(4);
    enemy->Attacked(1, Record(kIce, 1), false);
    Frames(16);
    enemy->Attacked(1, Record(kBolt, 2), false);
    EXPECT_EQ(enemy->tempSpeed, 0.0f);
    const Vec2 stoppedAt = At(enemy);
    const std::string sprite = enemy->tankImage()->GetSprite()->Name();
    Frames(40);
    EXPECT_EQ(At(enemy), stoppedAt);
    EXPECT_EQ(enemy->tankImage()->GetSprite()->Name(), sprite) << "the walking frames stop too";

    Frames(23);  // the stun's 1 s is over; the slow has about 2 s left
    EXPECT_EQ(enemy->dic_Debuff().size(), 1u) << "the slow is still filed";
    EXPECT_FLOAT_EQ(enemy->moveDecreseDebuffValue, 0.3f);
    EXPECT_FLOAT_EQ(enemy->tempSpeed, 0.7f * FullSpeed(enemy));
    EXPECT_NEAR(Walk(enemy, 8), 0.7f * 6.25f, 1e-3) << "slowed on the 100-unit stretch";
}

TEST_F(EnemyDebuffTest, ASlowStartingOrEndingDuringAStunLeavesTheEnemyStopped) {
    Kind(kIce, BULLET_TYPE::MOVE_DECREASE, 30, 1.0f);
    Kind(kBolt, BULLET_TYPE::RIGIDSHOT, 100, 3.0f);
    EnemyTank* enemy = Spawn(kSlime, 0, 9);
    Frames(4);
    enemy->Attacked(1, Record(kBolt, 2), false);
    ASSERT_EQ(enemy->tempSpeed, 0.0f);
    enemy->Attacked(1, Record(kIce, 1), false);  // a slow starts
    EXPECT_FLOAT_EQ(enemy->moveDecreseDebuffValue, 0.3f);
    EXPECT_EQ(enemy->tempSpeed, 0.0f);
    const Vec2 stoppedAt = At(enemy);
    Frames(80);  // the slow's 1 s has ended, the stun goes on
    EXPECT_EQ(enemy->dic_Debuff().size(), 1u);
    EXPECT_EQ(enemy->moveDecreseDebuffValue, 0.0f);
    EXPECT_EQ(enemy->tempSpeed, 0.0f);
    EXPECT_EQ(At(enemy), stoppedAt);
    Frames(120);  // the stun is over too
    EXPECT_TRUE(enemy->dic_Debuff().empty());
    EXPECT_FLOAT_EQ(enemy->tempSpeed, FullSpeed(enemy));
}

TEST_F(EnemyDebuffTest, TheStunChanceIsADrawOf0To100AgainstTheTruncatedSkillPercent) {
    // The hit's damage number draws its offset first, then the stun draws 0..100.
    struct Case {
        float skillFirst;
        int threshold;  // a draw up to this stuns
    };
    const Case cases[] = {{0, 0}, {29, 28}, {50, 50}, {100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skillFirst);
        Kind(kBolt, BULLET_TYPE::RIGIDSHOT, c.skillFirst, 10.0f);
        EnemyTank* enemy = Spawn(kSlime, 1000);
        TankInfo* bolt = Record(kBolt, 2);
        int expected = 0;
        int stunned = 0;
        for (int hit = 0; hit < 300; ++hit) {
            engine::Random predict;
            predict.SetState(engine::Random::Global().GetState());
            (void)predict.Range(-35, 35);
            const bool stuns = predict.Range(0, 101) <= c.threshold;
            enemy->Attacked(1, bolt, false);
            DebuffAttack* const* debuff = enemy->dic_Debuff().find(2);
            // A stun that takes hold starts its length again in this very step.
            const bool took =
                debuff != nullptr && (*debuff)->elapsedTime() == engine::Time::Delta();
            EXPECT_EQ(took, stuns) << "hit " << hit;
            expected += stuns ? 1 : 0;
            stunned += took ? 1 : 0;
            Frames(1);
        }
        EXPECT_EQ(stunned, expected);
        if (c.threshold == 0) {
            EXPECT_LT(stunned, 15) << "1 in 101";
        } else if (c.threshold == 100) {
            EXPECT_EQ(stunned, 300);
        } else {
            EXPECT_GT(stunned, 0);
            EXPECT_LT(stunned, 300);
        }
        enemy->SetDead();
    }
}

TEST_F(EnemyDebuffTest, ASlowFromAKindOutsideTheDeckLastsNoTime) {
    Kind(kIce, BULLET_TYPE::MOVE_DECREASE, 30, 2.0f);
    std::vector<int>& deck = SaveData::invenData->decklist[0];
    deck.erase(std::remove(deck.begin(), deck.end(), kIce), deck.end());
    EnemyTank* enemy = Spawn();
    enemy->Attacked(1, Record(kIce, 1), false);
    EXPECT_TRUE(enemy->dic_Debuff().empty());
    EXPECT_EQ(enemy->moveDecreseDebuffValue, 0.0f);
    EXPECT_FLOAT_EQ(enemy->tempSpeed, FullSpeed(enemy));
}

}  // namespace
}  // namespace enemy_test
