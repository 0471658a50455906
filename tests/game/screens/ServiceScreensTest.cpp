// The local services' screens in the running game: the advert overlay (the first advert of the
// run, what it blocks and pauses, its skip button) and the leaderboard's board.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ShopFixture.h"
#include "engine/audio/Mixer.h"
#include "engine/core/FindObjects.h"
#include "engine/platform/LeaderboardServiceLocal.h"
#include "game/app/InterstitialAdController.h"
#include "game/app/LeaderboardController.h"
#include "game/app/MainController.h"
#include "game/app/NotificationController.h"
#include "game/app/PushMessageController.h"
#include "game/app/RewardedAdController.h"
#include "game/app/WebController.h"
#include "game/player/UserInfo.h"
#include "game/screens/LeaderboardBoard.h"

namespace screens_test {
namespace {

// Runs the advert overlay and the leaderboard board on local services inside the booted game. Each
// fixture test asks a controller for something or taps a button by its object path, lets frames
// pass, then reads the outcome from the scene, the mixer, the popup controller or the services. An
// advert's answer comes back through a callback into an optional, which keeps "not answered" apart
// from "not paid".
const std::string kAdvert = "ServiceScreens/AdvertOverlay/Screen";
const std::string kBoard = "ServiceScreens/LeaderboardBoard/Screen";
const std::string kTrophy = "PopupCanvas/WorldUI/SubUI/LeaderboardButton";

class ServiceScreensTest : public ShopFixture {
  protected:
    // Enters the world and closes the first-run guide and the daily gift.
    void EnterPlainWorld() {
        EnterWorld();
        // Each popup is waited for before its close button is tapped, because Tap fails on an
        // object that is not there yet. The list order is the closing order.
        for (const char* popup : {"PopupCanvas/Popup_Tutorial/Panel/close",
                                  "PopupCanvas/Popup_DailyReward/Panel/close"}) {
            ASSERT_GE(RunUntil([popup] { return ActiveAt(popup); }), 0) << popup;
            ASSERT_TRUE(Tap(popup));
        }
        // Half a second at 60 frames a second, so that both popups have finished closing before
        // the check that none is open.
        Frames(30);
        ASSERT_FALSE(PopupController::instance->IsPopupOpen());
    }

    [[nodiscard]] bool SoundPaused() const { return mixer.Paused(); }

    // Hands the engine a leaderboard kept in the test's own data folder. This runs while the
    // fixture is constructed, so the service is in place before a test body boots the game.
    // Ownership moves to the engine's services; the reference is valid only while they hold the
    // object.
    engine::LeaderboardServiceLocal& board{engine->Services().Give<engine::LeaderboardService>(
        std::make_unique<engine::LeaderboardServiceLocal>(folder.Path() / "leaderboard.json"))};
};

TEST_F(ServiceScreensTest, TheFirstAdvertOfTheRunPlaysOverAPausedGameAndPays) {
    BootWith();
    // Stays empty until the callback runs, so the comparison with true further down also fails
    // when no answer came at all.
    std::optional<bool> answer;
    RewardedAdController::Instance()->ShowRewardedAd([&answer](bool done) { answer = done; });
    Frames(1);
    ASSERT_TRUE(ActiveAt(kAdvert)) << "the service was ready before anything asked for it";
    EXPECT_EQ(TextAt(kAdvert + "/Countdown/Text"), "5");
    EXPECT_TRUE(SoundPaused());

    // The advert's length at 60 frames a second, plus two frames to spare: an advert of five
    // seconds would need 5 * 60 + 2 = 302.
    Frames(static_cast<int>(engine::AdvertServiceLocal::kAdvertSeconds * 60) + 2);
    EXPECT_EQ(answer, std::optional<bool>(true));
    EXPECT_FALSE(ActiveAt(kAdvert));
    EXPECT_FALSE(SoundPaused()) << "the sound goes on after the advert";
}

TEST_F(ServiceScreensTest, UnderTheAdvertNothingTakesTapsOrTheBackKeyAndSkipPaysNothing) {
    EnterPlainWorld();
    std::optional<bool> answer;
    RewardedAdController::Instance()->ShowRewardedAd([&answer](bool done) { answer = done; });
    Frames(1);
    ASSERT_TRUE(ActiveAt(kAdvert));

    // Tap succeeds because the button is still found below the overlay; that the overlay kept the
    // tap from it shows only in the popup that does not open.
    ASSERT_TRUE(Tap("PopupCanvas/WorldUI/BottomBar/ShopButton"));
    driver.Back();
    Play();
    Frames(2);
    EXPECT_FALSE(PopupController::instance->IsPopupOpen())
        << "neither the shop page nor the quit question opened under the advert";

    ASSERT_TRUE(Tap(kAdvert + "/Skip"));
    EXPECT_EQ(answer, std::optional<bool>(false));
    EXPECT_FALSE(ActiveAt(kAdvert));
    EXPECT_FALSE(SoundPaused());

    // With the advert gone the back key reaches the game again.
    driver.Back();
    Play();
    Frames(1);
    ASSERT_TRUE(PopupController::instance->IsPopupOpen());
    EXPECT_EQ(PopupController::instance->CurPopupOpen()->GetPopupType(), E_POPUP::Quit);
}

TEST_F(ServiceScreensTest, TheTrophyOpensTheBoardOfBestStageAndStarsAndBackClosesIt) {
    EnterPlainWorld();
    UserInfo& user = *MainController::instance->userInfo();
    // Stages are stored from zero, so clearing 0, 1 and 2 reads "Stage 3" on the board, and 3 + 2
    // + 1 stars add up to 6.
    user.SaveStageClearInfo(0, 3);
    user.SaveStageClearInfo(1, 2);
    user.SaveStageClearInfo(2, 1);

    ASSERT_TRUE(Tap(kTrophy));
    // Sign-in comes first, so the board need not be there on the next frame; a negative result
    // means that the wait ran out.
    ASSERT_GE(RunUntil([] { return ActiveAt(kBoard); }, 10), 0) << "signed in, then shown";
    EXPECT_EQ(TextAt(kBoard + "/Panel/Rows/Row0/Name"), "You");
    EXPECT_EQ(TextAt(kBoard + "/Panel/Rows/Row0/Stage"), "Stage 3");
    EXPECT_EQ(TextAt(kBoard + "/Panel/Rows/Row0/Stars/Count"), "6");
    EXPECT_FALSE(ActiveAt(kBoard + "/Panel/Rows/Row1"));
    EXPECT_FALSE(ActiveAt(kBoard + "/Panel/Empty"));
    EXPECT_EQ(board.Entries("").size(), 1u) << "the score is kept in the data folder's board";

    driver.Back();
    Play();
    Frames(1);
    EXPECT_FALSE(ActiveAt(kBoard));
    EXPECT_FALSE(PopupController::instance->IsPopupOpen()) << "the key closed only the board";

    // Opening it again shows that the back key left the board usable, and gives the close button
    // its own check.
    ASSERT_TRUE(Tap(kTrophy));
    ASSERT_GE(RunUntil([] { return ActiveAt(kBoard); }, 10), 0);
    ASSERT_TRUE(Tap(kBoard + "/Panel/close"));
    Frames(1);
    EXPECT_FALSE(ActiveAt(kBoard));
}

TEST_F(ServiceScreensTest, TheServiceControllersStartWithTheIntroAndLastTheRun) {
    EnterPlainWorld();
    // These lookups run in the world scene, so a controller made during the intro is found only if
    // it outlived the scene change.
    EXPECT_NE(engine::FindObjectOfType<RewardedAdController>(), nullptr);
    EXPECT_NE(engine::FindObjectOfType<InterstitialAdController>(), nullptr);
    EXPECT_NE(engine::FindObjectOfType<PushMessageController>(), nullptr);
    EXPECT_NE(engine::FindObjectOfType<NotificationController>(), nullptr);
    EXPECT_NE(engine::FindObjectOfType<LeaderboardController>(), nullptr);
    EXPECT_NE(WebController::instance, nullptr);
    EXPECT_TRUE(ads.IsInterstitialLoaded()) << "an interstitial was requested at start-up";
    EXPECT_TRUE(board.Initialized());
    EXPECT_TRUE(PushMessageController::Instance()->app.has_value())
        << "push registration ran: " << PushMessageController::Instance()->addMessage;
}

TEST(LeaderboardBoardTest, StageTexts) {
    // The flag is needed because stage index 0 is ambiguous: without a clear it reads "-", with
    // one it is the first stage.
    EXPECT_EQ(LeaderboardBoard::StageText(0, false), "-");
    EXPECT_EQ(LeaderboardBoard::StageText(0, true), "Stage 1");
    EXPECT_EQ(LeaderboardBoard::StageText(41, true), "Stage 42");
}

}  // namespace
}  // namespace screens_test
