// The debuff's run on its own: when a slow or stop takes effect, how damage over time ticks, and
// when each ends, including a restart by a new hit.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/combat/DebuffAttack.h"
#include "game/combat/TankInfo.h"
#include "support/EngineTest.h"

namespace {

// Steps of a quarter second add up exactly, so tick and end frames are known in advance.
constexpr double kQuarter = 0.25;

class DebuffAttackTest : public engine::test::EngineTest {
  protected:
    DebuffAttackTest() {
        debuff = Make("Enemy_0")->AddComponent<DebuffAttack>();
        debuff->Init();
        Frames(1, kQuarter);  // so the start step sees a quarter second too
    }

    TankInfo* Tank(BULLET_TYPE kind, int continuousTime, float during, int uniq = 1) {
        TankBaseData row;
        row.tankindex = 10;
        row.bulletTypeA = kind;
        row.continuousTime = continuousTime;
        row.during = during;
        return tanks.emplace_back(std::make_unique<TankInfo>(row, uniq)).get();
    }
    void Start(TankInfo* tank) {
        debuff->ResetDebuff(
            tank, [this] { ++finished; }, [this] { ++effects; });
    }
    void Quarters(int count) { Frames(count, kQuarter); }

    std::vector<std::unique_ptr<TankInfo>> tanks;  // the grid keeps records for the battle
    DebuffAttack* debuff = nullptr;
    int effects = 0;
    int finished = 0;
};

TEST_F(DebuffAttackTest, DamageOverTimeTicksEveryContinuousTimeUntilItsLengthEnds) {
    Start(Tank(BULLET_TYPE::CONTINUOUS, 1, 3.5f));
    EXPECT_EQ(effects, 0) << "no tick at the hit itself";
    Quarters(2);  // 0.75 s
    EXPECT_EQ(effects, 0);
    Quarters(1);  // 1.0 s
    EXPECT_EQ(effects, 1);
    Quarters(8);  // 3.0 s
    EXPECT_EQ(effects, 3);
    Quarters(1);  // 3.25 s
    EXPECT_EQ(finished, 0);
    Quarters(1);  // 3.5 s
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(effects, 3);
    Quarters(8);
    EXPECT_EQ(effects, 3) << "the task has ended";
    EXPECT_EQ(finished, 1);
}

TEST_F(DebuffAttackTest, DamageOverTimeWithoutATickTimeNeverTicks) {
    Start(Tank(BULLET_TYPE::CONTINUOUS, -1, 1.0f));
    Quarters(8);
    EXPECT_EQ(effects, 0);
    EXPECT_EQ(finished, 1);
}

TEST_F(DebuffAttackTest, AStopTakesEffectOnceAtTheHitAndLastsTheRowsDuring) {
    Start(Tank(BULLET_TYPE::RIGIDSHOT, -1, 2.0f));
    EXPECT_EQ(effects, 1) << "at once, in the frame of the hit";
    EXPECT_TRUE(debuff->bInitValue);
    Quarters(6);  // 1.75 s
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(finished, 0);
    Quarters(1);  // 2.0 s
    EXPECT_EQ(finished, 1);
}

TEST_F(DebuffAttackTest, AOneTimeEffectTakesHoldOnceAtTheHitWhateverItsTickTime) {
    // A slow or stop has nothing to repeat: a tick time in its row changes nothing, even one
    // longer than any frame.
    for (const BULLET_TYPE kind : {BULLET_TYPE::RIGIDSHOT, BULLET_TYPE::MOVE_DECREASE}) {
        for (const int continuousTime : {-1, 0, 1, 5}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " " << continuousTime);
            effects = 0;
            finished = 0;
            DebuffAttack* fresh = Make("Enemy")->AddComponent<DebuffAttack>();
            fresh->Init();
            Quarters(1);
            fresh->ResetDebuff(
                Tank(kind, continuousTime, 3.0f), [this] { ++finished; }, [this] { ++effects; });
            EXPECT_EQ(effects, 1) << "at once, in the frame of the hit";
            Quarters(20);
            EXPECT_EQ(effects, 1);
        }
    }
}

TEST_F(DebuffAttackTest, ANewHitRestartsTheLengthButNotTheTickTimerOrTheOneTimeEffect) {
    TankInfo* tank = Tank(BULLET_TYPE::CONTINUOUS, 1, 1.5f);
    Start(tank);  // tick timer 0.25
    Quarters(4);  // elapsed 1.25: ticked at 1.0, tick timer 0.25
    ASSERT_EQ(effects, 1);
    int secondHandler = 0;
    debuff->ResetDebuff(
        tank, [this] { ++finished; }, [&] { ++secondHandler; });  // elapsed 0.25, timer 0.5
    Quarters(1);  // old end (1.5) passes unnoticed; timer 0.75
    EXPECT_EQ(finished, 0);
    Quarters(1);  // timer 1.0: the tick goes to the new hit's handler
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(secondHandler, 1);
    Quarters(2);  // elapsed 1.25
    EXPECT_EQ(finished, 0);
    Quarters(1);  // elapsed 1.5
    EXPECT_EQ(finished, 1);

    TankInfo* stop = Tank(BULLET_TYPE::RIGIDSHOT, -1, 4.0f, 2);
    DebuffAttack* stun = Make("Enemy_1")->AddComponent<DebuffAttack>();
    stun->Init();
    int stops = 0;
    stun->ResetDebuff(
        stop, [] {}, [&] { ++stops; });
    Quarters(2);
    stun->ResetDebuff(
        stop, [] {}, [&] { ++stops; });
    Quarters(2);
    EXPECT_EQ(stops, 1) << "a second hit does not stop the enemy again";
}

TEST_F(DebuffAttackTest, TheKindIsTheGivingTanksAttackKind) {
    EXPECT_EQ(debuff->DebuffType(), BULLET_TYPE::NONE);
    Start(Tank(BULLET_TYPE::RIGIDSHOT, -1, 1.0f));
    EXPECT_EQ(debuff->DebuffType(), BULLET_TYPE::RIGIDSHOT);
    EXPECT_EQ(debuff->during, 1.0f);
}

}  // namespace
