// The first journey of a new player, played from its journey file: title, world, stage 1, a
// battle played by the bot, the result claimed, back on the map with the wallet, the stars and
// the next stage open.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ScreensTest.h"
#include "game/app/JourneyRun.h"
#include "game/app/JourneyScript.h"
#include "game/app/MainController.h"
#include "game/player/BaseData.h"
#include "game/player/SaveData.h"
#include "game/player/UserInfo.h"
#include "game/ui/Utils.h"

namespace screens_test {
namespace {

constexpr const char* kStage1 =
    "UICanvas/Scroll/Viewport/Page1/StageButtonGroupPattern0/Slot0/StageButton0";

using FirstBattleJourneyTest = ScreensTest;

TEST_F(FirstBattleJourneyTest, ANewPlayerWinsStageOneAndComesBackToAWorldThatShowsIt) {
    const std::string file =
        std::string(MB_TEST_FIXTURES_DIR) + "/content/journeys/first-battle.json";
    std::string error;
    const auto script = JourneyScript::Load(file, error);
    ASSERT_TRUE(script.has_value()) << error;
    Boot();
    const std::int64_t startGold = SaveData::baseData->curGold;

    std::ostringstream out;
    std::ostringstream err;
    JourneyRun run(*engine, clock);
    ASSERT_EQ(run.Play(*script, "first-battle", out, err), 0) << err.str();

    // The journey's own checks passed (stage 2 open, stage 3 locked, a star on stage 1); what
    // it cannot know in advance is the balance of the battle, so the wallet is checked against
    // the saves here.
    const std::int64_t gold = SaveData::baseData->curGold;
    EXPECT_NE(gold, startGold) << "the battle's balance and the rewards were paid";
    EXPECT_EQ(TextAt("PopupCanvas/WorldUI/TopBar/Gold/CurGold"),
              CustomUtils::Utils::GetCommaFormat(gold));
    // Stage numbers start at 0: the first stage's record is stage 0's.
    const UserInfo& progress = *MainController::instance->userInfo();
    const int stars = progress.GetStageClearCount(0);
    ASSERT_GE(stars, 1);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(
            ActiveAt(std::string(kStage1) + "/Achievement/Star_" + std::to_string(k) + "/star"),
            k <= stars)
            << "star " << k << " of " << stars;
    }
}

}  // namespace
}  // namespace screens_test
