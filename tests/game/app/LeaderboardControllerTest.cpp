// LeaderboardController over the local board: the board is shown after a successful sign-in
// only, at once when already signed in, with the cleared stage reported.
#include <memory>

#include "game/app/LeaderboardController.h"

#include "engine/platform/LeaderboardServiceLocal.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TempFolder.h"
#include "support/EngineTest.h"

namespace {

// Clicks the leaderboard button and reads the result from the local board. The fixture stores the
// board id, installs the source of the cleared stage and only then creates the controller. Sign-in
// is answered a frame after it is asked for, so tests run a frame before they expect its effect.
constexpr const char* kBoard = "CgkIq8mB4f0XEAIQAQ";

class LeaderboardControllerTest : public engine::test::EngineTest {
  protected:
    LeaderboardControllerTest() {
        settings.Set("leaderboard_id", kBoard);
        // Captures the fixture, not the number, so a stage changed during a test is seen at the
        // next report.
        LeaderboardController::clearedStage = [this] { return clearedStage; };
        controller = Make("Leaderboard")->AddComponent<LeaderboardController>();
    }
    // The function is static and outlives the fixture; left in place, it would point at a
    // destroyed object.
    ~LeaderboardControllerTest() override { LeaderboardController::clearedStage = nullptr; }

    engine::testing::TempFolder folder;
    engine::Settings& settings{
        engine->Services().Give<engine::Settings>(std::make_unique<engine::Settings>())};
    engine::LeaderboardServiceLocal& board{engine->Services().Give<engine::LeaderboardService>(
        std::make_unique<engine::LeaderboardServiceLocal>(folder / "leaderboard.json"))};
    int clearedStage = 17;
    LeaderboardController* controller = nullptr;
};

TEST_F(LeaderboardControllerTest, CreationSetsTheServiceUp) {
    EXPECT_TRUE(board.Initialized());
    EXPECT_TRUE(board.Active());
}

TEST_F(LeaderboardControllerTest, SignedOutTheBoardComesOnlyAfterASuccessfulSignIn) {
    board.SetSignInSucceeds(false);
    controller->OnBtnShowLeaderBoardClicked();
    Frames(3);
    EXPECT_FALSE(board.IsSignedIn());
    EXPECT_FALSE(board.BoardView().visible);

    board.SetSignInSucceeds(true);
    controller->OnBtnShowLeaderBoardClicked();
    EXPECT_FALSE(board.BoardView().visible) << "shown before the sign-in answered";
    Frames(1);
    ASSERT_TRUE(board.BoardView().visible);
    EXPECT_EQ(board.BoardView().boardId, kBoard);
    // One entry only: the refused sign-in before must not have reported a score.
    ASSERT_EQ(board.BoardView().entries.size(), 1u);
    EXPECT_EQ(board.BoardView().entries[0].score, 17);
}

TEST_F(LeaderboardControllerTest, SignedInTheBoardIsShownAtOnceWithTheNewScore) {
    controller->TryLogin();
    Frames(1);
    // Closed first, so that a board visible afterwards can only come from the click.
    board.CloseBoard();
    // Changed after the sign-in, so finding 23 and not 17 proves that the click reports the
    // current stage.
    clearedStage = 23;
    controller->OnBtnShowLeaderBoardClicked();
    ASSERT_TRUE(board.BoardView().visible);
    EXPECT_EQ(board.Entries(kBoard).at(0).score, 23);
}

}  // namespace
