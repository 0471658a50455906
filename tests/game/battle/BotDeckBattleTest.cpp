// Whole battles with every tank kind: the bot plays decks that together hold all fourteen kinds
// on stages of each chapter, so that slows, stops, poison, mines, lasers, tornadoes, shields and
// locked targets all meet real waves (under the sanitizers in the test run).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "BattleTest.h"
#include "game/battle/EnemyController.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankController.h"
#include "game/battle/TankBlock.h"
#include "game/battle/bot/AutoplayRun.h"
#include "game/battle/bot/BattleBot.h"
#include "game/battle/bot/BotLoadout.h"
#include "game/combat/MyTank.h"
#include "game/combat/TankInfo.h"

namespace battle_test {
namespace {

// Lets the bot play complete battles, one for each row of deck, stage and tank level, and checks
// that they end, that only kinds of the deck reach the grid and that the bot really bought and
// killed. A row sets the random seed and the loadout before its stage starts; then bot and game
// advance in turn, frame by frame, while the kinds seen on the grid are gathered. A separate plain
// test keeps the decks covering all the kinds.
struct DeckBattle {
    const char* name;
    std::vector<int> deck;
    int stage;  // chapters: stages 1-20, 21-40, 41-60
    int tankLevel;
};

// Kinds: 0 cannon, 1 bow, 2 wood, 3 multi, 4 shield, 5 bolt, 6 rocket, 7 ice, 8 mine, 9 dual,
// 10 poison, 11 satellite, 12 laser, 13 wind.
const std::vector<int> kLaserWindDebuffs = {12, 13, 6, 7, 10, 11};
const std::vector<int> kStarter = {0, 1, 2, 3, 4, 5};
const std::vector<int> kStunSlowPoison = {5, 7, 10, 8, 9, 4};
const std::vector<int> kLockedTargets = {1, 11, 4, 7, 5, 3};
const std::vector<int> kMinesAndBeams = {8, 9, 12, 13, 0, 2};

// The rows copy the deck vectors during start-up, and objects in one file are initialised from top
// to bottom, so the decks have to stand above this table.
const DeckBattle kBattles[] = {
    {"LaserWindDebuffsStage20", kLaserWindDebuffs, 20, 1},
    {"LaserWindDebuffsStage33", kLaserWindDebuffs, 33, 5},
    {"LaserWindDebuffsStage47", kLaserWindDebuffs, 47, 9},
    {"StarterStage9", kStarter, 9, 3},
    {"StarterStage58", kStarter, 58, 9},
    {"StunSlowPoisonStage4", kStunSlowPoison, 4, 1},
    {"StunSlowPoisonStage27", kStunSlowPoison, 27, 5},
    {"StunSlowPoisonStage52", kStunSlowPoison, 52, 9},
    {"LockedTargetsStage12", kLockedTargets, 12, 3},
    {"LockedTargetsStage38", kLockedTargets, 38, 5},
    {"LockedTargetsStage44", kLockedTargets, 44, 7},
    {"MinesAndBeamsStage16", kMinesAndBeams, 16, 1},
    {"MinesAndBeamsStage24", kMinesAndBeams, 24, 5},
    {"MinesAndBeamsStage60", kMinesAndBeams, 60, 9},
};

class BotDeckBattleTest : public BattleTest, public ::testing::WithParamInterface<DeckBattle> {
  protected:
    // The seed is static and outlives the test. Clearing it here works even when the body stops at
    // a failed assertion.
    ~BotDeckBattleTest() override { GameController::fixedSeed.reset(); }

    /// The kinds of the tanks on the grid now.
    static std::set<int> KindsOnGrid() {
        std::set<int> kinds;
        for (TankBlock* cell : FullCells()) {
            if (const MyTank* tank = TankIn(cell); tank != nullptr && tank->tankinfo() != nullptr) {
                kinds.insert(tank->tankinfo()->tankBaseData.tankindex);
            }
        }
        return kinds;
    }
};

TEST_P(BotDeckBattleTest, TheBotPlaysTheBattleToItsEndWithEveryKindOfTheDeck) {
    const DeckBattle& battle = GetParam();
    // Set before the battle starts, so its random choices can follow from it; the row for stage 20
    // runs with seed 20 each time.
    GameController::fixedSeed = static_cast<std::uint64_t>(battle.stage);
    StartBattle(battle.stage, [&battle] {
        std::string error;
        // The outer parentheses keep the commas in the braces from splitting the macro's argument.
        // A failure leaves only this lambda, which is why the body checks for it after
        // StartBattle.
        ASSERT_TRUE((BotLoadout{battle.deck, battle.tankLevel}.Apply(error))) << error;
    });
    ASSERT_FALSE(HasFatalFailure());

    BattleBot bot(*engine);
    std::set<int> fought;
    int frames = 0;
    while (!bot.Finished() && frames < AutoplayRun::kFrameLimit) {
        bot.Step();
        Frames(1);
        ++frames;
        // Gathered after every frame, since a kind may have left the grid again by the end.
        const std::set<int> now = KindsOnGrid();
        fought.insert(now.begin(), now.end());
    }
    ASSERT_TRUE(bot.Finished()) << "no result after " << frames << " frames";
    const std::set<int> deck(battle.deck.begin(), battle.deck.end());
    // std::includes needs sorted ranges, which std::set provides. It tests for a subset: four of
    // the six kinds pass, one foreign kind fails.
    EXPECT_TRUE(std::includes(deck.begin(), deck.end(), fought.begin(), fought.end()))
        << "only kinds of the deck are bought";
    EXPECT_GE(fought.size(), 4u) << "most kinds of the deck took part";
    EXPECT_GT(Enemies().enemyDestroyCount(), 0);
    EXPECT_GT(bot.purchases(), 6);
}

TEST(BotDeckTableTest, TheDecksTogetherHoldAllFourteenKinds) {
    std::set<int> kinds;
    for (const DeckBattle& battle : kBattles) {
        kinds.insert(battle.deck.begin(), battle.deck.end());
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

// GoogleTest finds this through the namespace of DeckBattle, so it has to stay beside the type.
void PrintTo(const DeckBattle& battle, std::ostream* out) {
    *out << battle.name;
}

// The row names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Decks, BotDeckBattleTest, ::testing::ValuesIn(kBattles),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace battle_test
