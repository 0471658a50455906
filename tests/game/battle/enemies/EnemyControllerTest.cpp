// The enemy waves: loading a stage's schedule, spawning a second's monsters in order and apart,
// the enemy pool, kills and the victory report, explosion effects, kill ghosts and the reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/ui/LayoutRect.h"
#include "game/battle/EnemyGhost.h"
#include "game/battle/enemies/EnemyField.h"

namespace enemy_test {
namespace {

// Drives the waves controller of EnemyField through one stage. A test writes a schedule, calls
// StartGame so that kills count, starts the wave of a second by hand and then steps time, since
// spawns, ghosts and effects advance only with the steps. The two callbacks file kills and end
// reports in died and ends, where the tests read them back. Enemies and Walking look at the scene
// afresh on each call, so pooled objects and their reuse can be told apart from new ones.
class EnemyControllerTest : public EnemyField {
  protected:
    EnemyControllerTest() {
        // The index counts from 0, so stage 4 of chapter 1 reads Phase1/Stage05.csv, the file
        // Schedule writes.
        stage.stageIndex = 4;
        stage.chapter = 1;
        stage.appearEnemy = {kSlime, kRunner};
        // Levels pair with appearEnemy by position: a slime at level 2 has 100 + 2 * 20 = 140 Hp,
        // a runner at level 0 its plain 100.
        stage.enemyLevel = {2, 0};
        enemies->Del_EnemyDied = [this](EnemyTank* enemy) { died.push_back(enemy); };
        enemies->Del_GameEnd = [this](bool win) { ends.push_back(win); };
    }

    /// Writes the schedule of stage 5 of chapter 1: one line "second,monsters" per entry.
    void Schedule(const std::string& lines) {
        // The order matters: the file must exist and the cache be empty before SetStageInfo loads
        // the schedule, or an earlier copy could be read.
        scratch.Write("CSV/Stage/Phase1/Stage05.csv", "index,Enemy\n" + lines);
        resources.ClearCache();
        enemies->SetStageInfo(stage);
    }
    // Waves started in the same step run side by side although they share a task name; the
    // forty-kill test relies on this.
    void Wave(int second) {
        enemies->StartTask("CreateEnemyTank", enemies->CreateEnemyTank(second));
    }
    /// The enemies under "EnemyParents", in child order.
    [[nodiscard]] std::vector<EnemyTank*> Enemies() const {
        // Hidden, pooled enemies are included. Playing ghosts hang under the same parent, so
        // children without an EnemyTank are skipped.
        std::vector<EnemyTank*> found;
        const engine::Transform& t = parents->GetTransform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i) {
            if (auto* enemy = t.GetChild(i)->GetObject().GetComponent<EnemyTank>()) {
                found.push_back(enemy);
            }
        }
        return found;
    }
    // The result is a snapshot, so a test may kill enemies while looping over it.
    [[nodiscard]] std::vector<EnemyTank*> Walking() const {
        std::vector<EnemyTank*> found;
        for (EnemyTank* enemy : Enemies()) {
            if (enemy->GetObject().ActiveInHierarchy() && !enemy->isDead()) {
                found.push_back(enemy);
            }
        }
        return found;
    }
    // The damage is far above any Hp in the test table, and it goes through the normal hit path,
    // so a kill also leaves an explosion effect.
    void Kill(EnemyTank* enemy) { enemy->Attacked(100000, Tank(BULLET_TYPE::NORMAL), false); }
    void Reset() {
        // The reset is a task as well; the extra step lets it run on before the test looks.
        enemies->StartTask("ResetGame", enemies->ResetGame());
        Frames(1);
    }
    [[nodiscard]] engine::Transform& Booms() const { return *enemies->boomEffectParent(); }

    StageData stage;
    std::vector<EnemyTank*> died;
    std::vector<bool> ends;
};

TEST_F(EnemyControllerTest, TheScheduleIsTheStagesFileAndItsSizeTheEnemyTotal) {
    Schedule("0,\n1,1;3;1\n2,2\n3,\n");
    // Seconds 0 and 3 list no monsters and add nothing: 3 + 1 = 4.
    EXPECT_EQ(enemies->totalEnemiesCount, 4);
    ASSERT_TRUE(enemies->dic_StageMonsterData.contains(1));
    EXPECT_EQ(enemies->dic_StageMonsterData.find(1)->EnemyArray, (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(enemies->stageInfo().stageIndex, 4);
}

TEST_F(EnemyControllerTest, AWaveSpawnsItsMonstersInOrderAtLeastATenthOfASecondApart) {
    Schedule("1,1;3;1\n");
    enemies->StartGame();
    Wave(1);
    std::vector<int> spawnStep;
    for (int step = 0; step < 40 && spawnStep.size() < 3; ++step) {
        // The check comes before the step, so the number noted is how many steps had passed when
        // the enemy was first seen. One entry is added per pass, so two enemies spawned together
        // would show up as neighbouring numbers.
        if (Enemies().size() > spawnStep.size()) {
            spawnStep.push_back(step);
        }
        Frames(1);
    }
    ASSERT_EQ(Enemies().size(), 3u);
    // The start counts a step: 7 steps of 1/64 s make the first 0.1 s, then 7 more each.
    EXPECT_EQ(spawnStep, (std::vector<int>{6, 13, 20}));

    const std::vector<std::string> names = {"Enemy_0", "Enemy_1", "Enemy_2"};
    const std::vector<std::string> monsters = {"Slime", "Runner", "Slime"};
    const std::vector<float> hp = {140, 100, 140};  // Slime at stage level 2, Runner at 0
    for (std::size_t i = 0; i < 3; ++i) {
        EnemyTank* enemy = Enemies()[i];
        EXPECT_EQ(enemy->GetObject().Name(), names[i]);
        EXPECT_EQ(enemy->monsterInfo().Name, monsters[i]);
        EXPECT_EQ(enemy->myOriginHP(), hp[i]);
        EXPECT_EQ(enemy->GetTransform().LocalScale().x, 0.6f);
        EXPECT_EQ(enemy->GetTransform().LocalScale().y, 0.6f);
        EXPECT_EQ(engine::LayoutRect::Of(enemy->GetObject())->Size(), (Vec2{150, 150}));
    }
    EXPECT_EQ(enemies->enemyCreaetCount(), 3);
}

TEST_F(EnemyControllerTest, ASecondWithoutAnEntrySpawnsNothing) {
    Schedule("1,1\n");
    Wave(0);
    Wave(2);
    Frames(30);
    EXPECT_TRUE(Enemies().empty());
    // The task must end by itself when the second has no entry, not linger.
    EXPECT_FALSE(enemies->IsTaskRunning("CreateEnemyTank"));
}

TEST_F(EnemyControllerTest, AKilledEnemyIsReusedByALaterSpawn) {
    Schedule("1,1\n2,3\n");
    enemies->StartGame();
    Wave(1);
    Frames(10);
    ASSERT_EQ(Enemies().size(), 1u);
    EnemyTank* first = Enemies().front();
    Kill(first);
    EXPECT_FALSE(first->GetObject().ActiveSelf()) << "hidden, kept in the pool";
    Wave(2);
    Frames(10);
    ASSERT_EQ(Enemies().size(), 1u);
    EXPECT_EQ(Enemies().front(), first);
    EXPECT_TRUE(first->GetObject().ActiveSelf());
    EXPECT_FALSE(first->isDead());
    // The number in the name follows the count of spawns, not the pooled object, so the reused
    // enemy becomes Enemy_1.
    EXPECT_EQ(first->GetObject().Name(), "Enemy_1");
    EXPECT_EQ(first->monsterInfo().Name, "Runner");
    // The former slime had 140 Hp; 100 shows that the runner's data replaced it.
    EXPECT_EQ(first->CurrentHP(), 100.0f);
}

TEST_F(EnemyControllerTest, TheFortiethKillOfFortyEndsTheBattleOnce) {
    std::string lines;
    for (int second = 0; second < 4; ++second) {
        lines += std::to_string(second) + ",1;1;1;1;1;1;1;1;1;1\n";
    }
    Schedule(lines);
    ASSERT_EQ(enemies->totalEnemiesCount, 40);
    enemies->StartGame();
    for (int second = 0; second < 4; ++second) {
        Wave(second);
    }
    // Ten spawns 7 steps apart take 70 steps, and 1.5 s is 96, so all four parallel waves are
    // complete.
    Seconds(1.5);
    ASSERT_EQ(Walking().size(), 40u);
    for (EnemyTank* enemy : Walking()) {
        // Checked before each kill, so even after 39 kills no end may have been reported.
        EXPECT_TRUE(ends.empty()) << "only the last kill ends the battle";
        Kill(enemy);
    }
    EXPECT_EQ(died.size(), 40u);
    EXPECT_EQ(enemies->enemyDestroyCount(), 40);
    EXPECT_EQ(ends, std::vector<bool>{true});
    Seconds(2);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(EnemyControllerTest, KillsBeforePlayStartsAreNotCounted) {
    Schedule("1,1\n");
    // StartGame is left out here: the wave still spawns, but the kill must leave no trace in the
    // counts.
    Wave(1);
    Frames(10);
    ASSERT_EQ(Enemies().size(), 1u);
    Kill(Enemies().front());
    EXPECT_TRUE(died.empty());
    EXPECT_EQ(enemies->enemyDestroyCount(), 0);
    EXPECT_EQ(ghosts->GetTransform().ChildCount(), 0u) << "no ghost either";
}

TEST_F(EnemyControllerTest, AKillPlaysAGhostWhereTheEnemyDiedWhichThenGoesBackIdle) {
    Schedule("1,1;1\n");
    enemies->StartGame();
    Wave(1);
    Seconds(1);
    ASSERT_EQ(Walking().size(), 2u);
    EnemyTank* enemy = Walking().front();
    const Vec3 where = enemy->GetTransform().Position();
    Kill(enemy);
    ASSERT_EQ(ghosts->GetTransform().ChildCount(), 0u) << "the ghost left its idle parent";
    auto* ghost = parents->GetComponentInChildren<EnemyGhost>();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetTransform().Position(), where);
    EXPECT_TRUE(ghost->GetObject().ActiveSelf());
    // Six frames of 0.1 s and one step each.
    Frames(6 * 8 - 1);
    // A picture lasts 7 steps for 0.1 s plus one more, so six take 48. After 47 the ghost still
    // hangs among the enemies, and the next step sends it back.
    EXPECT_EQ(ghost->GetTransform().Parent(), &parents->GetTransform());
    Frames(1);
    EXPECT_EQ(ghost->GetTransform().Parent(), &ghosts->GetTransform());
    EXPECT_FALSE(ghost->GetObject().ActiveSelf());

    Kill(Walking().front());
    EXPECT_EQ(parents->GetComponentInChildren<EnemyGhost>(), ghost) << "the idle ghost is reused";
}

TEST_F(EnemyControllerTest, HitEffectsArePooledPerTankKind) {
    Schedule("1,3\n");
    enemies->StartGame();
    Wave(1);
    Frames(10);
    // A runner has 100 Hp, so the hits of 1 below never kill it.
    EnemyTank* enemy = Walking().front();
    TankInfo* cannon = Tank(BULLET_TYPE::NORMAL, 1, 0);
    TankInfo* bow = Tank(BULLET_TYPE::NORMAL, 2, 1);
    enemy->Attacked(1, cannon, false);
    Frames(1);
    enemy->Attacked(1, cannon, false);
    ASSERT_EQ(Booms().ChildCount(), 2u) << "two effects of the same kind at once";
    enemy->Attacked(1, bow, false);
    ASSERT_EQ(Booms().ChildCount(), 3u) << "another kind has its own";
    EXPECT_EQ(Booms().GetChild(2)->GetObject().Name(), "Boom_bow");

    engine::Transform* first = Booms().GetChild(0);
    EXPECT_EQ(first->LocalScale(), (Vec3{20, 20, 20}));
    const Vec3 hitAt = enemy->GetTransform().LocalPosition();
    Seconds(1);
    // All effects must have finished first, otherwise the next hit would rightly need a new one.
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_FALSE(
            Booms().GetChild(i)->GetObject().GetComponent<engine::ParticleEffect>()->IsAlive());
    }
    enemy->Attacked(1, cannon, false);
    EXPECT_EQ(Booms().ChildCount(), 3u) << "a finished effect is reused";
    EXPECT_TRUE(first->GetObject().GetComponent<engine::ParticleEffect>()->IsEmitting());
    const Vec3 now = enemy->GetTransform().LocalPosition();
    // The enemy has to have walked on, or the position check below would also pass for an effect
    // left at its old place.
    EXPECT_NE(now, hitAt);
    EXPECT_EQ(first->LocalPosition(), (Vec3{now.x, now.y, -1}));
}

TEST_F(EnemyControllerTest, ResetClearsTheFieldAndTheCounts) {
    Schedule("1,1;1;1;1;1;1;1;1\n");
    enemies->StartGame();
    Wave(1);
    // 0.35 s rounds to 22 steps: spawns at 7, 14 and 21 are out, and five of the eight monsters
    // are still to come.
    Seconds(0.35);
    ASSERT_EQ(Walking().size(), 3u);
    Kill(Walking().front());
    Walking().front()->Attacked(1, Tank(BULLET_TYPE::NORMAL), false);
    // The killing hit and the light hit each left an effect.
    ASSERT_EQ(Booms().ChildCount(), 2u);
    const int shownBefore = NumbersShowing();
    Reset();

    EXPECT_EQ(NumbersShowing(), shownBefore) << "clearing the field is no hit: it shows no number";
    EXPECT_FALSE(enemies->bPlay);
    EXPECT_EQ(enemies->enemyCreaetCount(), 0);
    EXPECT_EQ(enemies->enemyDestroyCount(), 0);
    for (EnemyTank* enemy : Enemies()) {
        EXPECT_FALSE(enemy->GetObject().ActiveSelf()) << enemy->GetObject().Name();
        EXPECT_TRUE(enemy->isDead());
    }
    EXPECT_EQ(parents->GetComponentInChildren<EnemyGhost>(), nullptr) << "no ghost left playing";
    // The five remaining spawns would need only 35 steps, so 128 would reveal a wave that is still
    // running.
    Seconds(2);
    EXPECT_TRUE(Walking().empty()) << "the unfinished wave spawns no more";
    for (std::size_t i = 0; i < Booms().ChildCount(); ++i) {
        EXPECT_FALSE(
            Booms().GetChild(i)->GetObject().GetComponent<engine::ParticleEffect>()->IsAlive());
    }

    // The next attempt numbers its enemies from 0 again and reuses what the pools hold.
    enemies->StartGame();
    // The schedule outlives the reset. Ten steps cover the first spawn but not the second at 14.
    Wave(1);
    Frames(10);
    ASSERT_EQ(Walking().size(), 1u);
    EXPECT_EQ(Walking().front()->GetObject().Name(), "Enemy_0");
    // Still the three objects from before the reset, so the new enemy came from the pool.
    EXPECT_EQ(Enemies().size(), 3u);
    Walking().front()->Attacked(1, Tank(BULLET_TYPE::NORMAL), false);
    EXPECT_EQ(Booms().ChildCount(), 2u);
}

}  // namespace
}  // namespace enemy_test
