// A battle loads what it draws and sounds while its scene loads, behind the loading cover: once
// the battle scene is there, a whole battle played by the bot, its result popup included, reads
// no image, atlas, sound, template or table from disk and decodes no image.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BattleTest.h"
#include "game/battle/GameController.h"
#include "game/battle/bot/AutoplayRun.h"
#include "game/battle/bot/BattleBot.h"
#include "game/battle/bot/BotLoadout.h"
#include "game/battle/bot/StageStart.h"
#include "game/ui/PopupController.h"

namespace battle_test {
namespace {

struct LoadCase {
    const char* name;
    std::vector<int> deck;
    int stage;
    int tankLevel;
    bool won;
};

// Kinds: 0 cannon, 1 bow, 2 wood, 3 multi, 4 shield, 5 bolt, 6 rocket, 7 ice, 8 mine, 9 dual,
// 10 poison, 11 satellite, 12 laser, 13 wind. Between them the decks fire every bullet kind;
// the strong deck wins its stage and the weak one loses, so both result popups open.
const LoadCase kCases[] = {
    {"AWonBattleOfTheSecondChapter", {12, 13, 6, 7, 10, 11}, 27, 9, true},
    {"ALostBattleOfTheLastChapter", {0, 1, 2, 3, 4, 5}, 60, 1, false},
    {"AWonBattleOfTheFirstChapter", {8, 9, 12, 13, 0, 2}, 5, 9, true},
};

class BattleLoadTest : public BattleTest, public ::testing::WithParamInterface<LoadCase> {
  protected:
    ~BattleLoadTest() override {
        resources.SetLoadListener({});
        GameController::fixedSeed.reset();
    }
};

TEST_P(BattleLoadTest, NothingIsReadOrDecodedOnceTheBattleSceneIsThere) {
    const LoadCase& battle = GetParam();
    GameController::fixedSeed = static_cast<std::uint64_t>(battle.stage);
    Boot();
    std::string error;
    ASSERT_TRUE((BotLoadout{battle.deck, battle.tankLevel}.Apply(error))) << error;
    ASSERT_TRUE(StageStart::Start(battle.stage, 0));
    // The frame the battle scene becomes the active one ends its load.
    ASSERT_GE(RunUntil([this] { return engine->ActiveScene().Name() == "MainScene"; }), 0)
        << "the battle scene did not load";

    std::vector<std::string> loads;
    resources.SetLoadListener([&loads](std::string_view kind, std::string_view path) {
        loads.push_back(std::string(kind) + " " + std::string(path));
    });
    const int decodedAtLoad = resources.ImagesDecoded();
    BattleBot bot(*engine);
    int frames = 0;
    while (!bot.Finished() && frames < AutoplayRun::kFrameLimit) {
        bot.Step();
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(bot.Finished()) << "no result after " << frames << " frames";
    Frames(120);  // the result popup opens and shows its rewards

    EXPECT_GT(bot.purchases(), 6);
    EXPECT_EQ(Game().gameState(), battle.won ? GameController::E_GAMESTATE::E_SUC
                                             : GameController::E_GAMESTATE::E_FAIL);
    EXPECT_NE(PopupController::instance->CurPopupOpen(), nullptr) << "no result popup";
    std::string read;
    for (const std::string& load : loads) {
        read += "\n  " + load;
    }
    EXPECT_TRUE(loads.empty()) << "read during the battle:" << read;
    EXPECT_EQ(resources.ImagesDecoded(), decodedAtLoad);
}

void PrintTo(const LoadCase& battle, std::ostream* out) {
    *out << battle.name;
}

INSTANTIATE_TEST_SUITE_P(Battles, BattleLoadTest, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace battle_test
