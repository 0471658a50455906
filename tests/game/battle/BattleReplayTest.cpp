// Playing a battle again from its start leaves the scene as the first attempt did: the tank
// records, pools and objects an attempt made are reused by the next one, not added to.
#include <gtest/gtest.h>

#include "BattleTest.h"
#include "engine/core/Random.h"
#include "game/battle/GameController.h"
#include "game/battle/bot/BattleCensus.h"

namespace battle_test {
namespace {

class BattleReplayTest : public BattleTest {
  protected:
    /// One attempt as a player plays it: tanks bought, a few seconds of shooting, then the
    /// battle played again from its start.
    void PlayAndReplay() {
        // Every attempt draws the same tanks into the same cells.
        engine::Random::Global().Seed(7);
        for (int purchase = 0; purchase < 6; ++purchase) {
            BuyTank();
        }
        Frames(240);
        Game().OnEvent_Retry();
        // The reset takes a few frames; the countdown follows, then play.
        ASSERT_GE(
            RunUntil([] { return Game().gameState() == GameController::E_GAMESTATE::E_READY; }), 0)
            << "the battle was not reset";
        ASSERT_GE(
            RunUntil([] { return Game().gameState() == GameController::E_GAMESTATE::E_PLAY; }), 0)
            << "the battle did not start again";
    }
};

TEST_F(BattleReplayTest, TwoReplaysLeaveTheSceneAsOneDid) {
    StartBattle();
    PlayAndReplay();
    const BattleCensus once = BattleCensus::Take(*engine);
    ASSERT_GT(once.tankRecords, 0u);
    PlayAndReplay();
    PlayAndReplay();
    const BattleCensus thrice = BattleCensus::Take(*engine);
    EXPECT_EQ(thrice.tankRecords, once.tankRecords);
    EXPECT_EQ(thrice.sceneObjects, once.sceneObjects);
    EXPECT_EQ(thrice.laserMovers, once.laserMovers);
    EXPECT_EQ(thrice.pooledBullets, once.pooledBullets);
    // Components are left out: the parked tank holders take turns, and each keeps the scale
    // tween its first wind-up added, so the count fills up over the first few attempts (the
    // soak benchmark shows it flat after that).
}

}  // namespace
}  // namespace battle_test
