// The screens fixture itself: the world opens from the intro with the player's new saves.
#include "ScreensTest.h"

#include "game/app/MainController.h"
#include "game/player/UserInfo.h"

namespace screens_test {
namespace {

using FixtureTest = ScreensTest;

TEST_F(FixtureTest, TheEnterButtonOpensTheWorldForANewPlayer) {
    EnterWorld();
    EXPECT_TRUE(SceneOpen("WorldScene"));
    EXPECT_EQ(MainController::instance->userInfo()->clearedStage(), 0);
}

}  // namespace
}  // namespace screens_test
