// Rewarded and interstitial adverts through the local provider: finished, skipped, failed and
// not ready, the exact log lines, one answer per request, and the interstitial's reload.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AdvertServiceLocal.h"
#include "engine/platform/Settings.h"
#include "game/app/InterstitialAdController.h"
#include "game/app/RewardedAdController.h"
#include "support/EngineTest.h"

namespace {

using engine::AdvertShowResult;
using engine::ScopedLogCapture;

// Shows adverts through the two controllers and checks what comes back by callback, overlay and
// log. The fixture gives the engine its settings and the local advert service before a controller
// is made, since the controllers use the service from their start. A test then sets the provider's
// behaviour, asks for an advert, runs frames or presses skip, and compares the collected answers.
// The list keeps growing within a test, so its length also shows an answer given twice.
constexpr const char* kFailedLine = "The ad failed to be shown.";
constexpr const char* kSkippedLine = "The ad was skipped before reaching the end.";
constexpr const char* kFinishedLine = "The ad was successfully shown.";

bool HasLine(const ScopedLogCapture& log, const std::string& text) {
    for (const auto& line : log.Lines()) {
        if (line.text == text) {
            return true;
        }
    }
    return false;
}

// Members initialise in declaration order, so both services are with the engine before a test body
// can add a controller. The engine owns them; the fixture keeps references only.
class AdControllerTest : public engine::test::EngineTest {
  protected:
    RewardedAdController* Rewarded() {
        auto* controller = Make("RewardedAd")->AddComponent<RewardedAdController>();
        Frames(1);  // Start initialises the service
        return controller;
    }

    engine::Settings& settings{
        engine->Services().Give<engine::Settings>(std::make_unique<engine::Settings>())};
    // Registered under the AdvertService interface, which is the type it is looked up by, while
    // the reference keeps the local type so that tests can reach its controls.
    engine::AdvertServiceLocal& ads{engine->Services().Give<engine::AdvertService>(
        std::make_unique<engine::AdvertServiceLocal>())};
    std::vector<bool> answers;
    // Checks the overlay inside the callback itself, because a check after the call could not tell
    // whether the advert closed before or after the answer.
    engine::Action<bool> record = [this](bool watched) {
        EXPECT_FALSE(ads.GetOverlay().visible) << "answered before the advert closed";
        answers.push_back(watched);
    };
};

TEST_F(AdControllerTest, EachOutcomeGivesItsLineAndOneAnswer) {
    struct Case {
        AdvertShowResult outcome;
        const char* line;
        bool watched;
    };
    const Case cases[] = {{AdvertShowResult::Finished, kFinishedLine, true},
                          {AdvertShowResult::Skipped, kSkippedLine, false},
                          {AdvertShowResult::Failed, kFailedLine, false}};
    RewardedAdController* controller = Rewarded();
    for (const Case& c : cases) {
        // The callback appends, so without this the second case would compare {true, false} with
        // {false}.
        answers.clear();
        ads.SetNextOutcome(c.outcome);
        ScopedLogCapture log;
        controller->ShowRewardedAd(record);
        // The answer must not come from inside the call, even with the outcome fixed beforehand;
        // it arrives during the frames that follow.
        EXPECT_TRUE(answers.empty()) << c.line;
        Frames(3);
        EXPECT_EQ(answers, std::vector<bool>{c.watched}) << c.line;
        EXPECT_TRUE(HasLine(log, c.line)) << log.Text();
        // The capture is new for each case and begins after the controller's start, so the
        // outcome's line has to be the only one.
        EXPECT_EQ(log.Lines().size(), 1u) << log.Text();
    }
}

TEST_F(AdControllerTest, AWatchedCountdownAndASkipThroughTheOverlay) {
    RewardedAdController* controller = Rewarded();
    controller->ShowRewardedAd(record);
    ASSERT_TRUE(ads.GetOverlay().visible);
    // 302 frames, two more than five seconds at 60 frames a second; no outcome is set, so the
    // advert runs out by itself.
    Frames(60 * 5 + 2);
    EXPECT_EQ(answers, std::vector<bool>{true});

    controller->ShowRewardedAd(record);
    Frames(10);
    ads.PressSkip();
    // No frame runs after the skip, so the answer has to come from within PressSkip. The leading
    // true is left from the first advert.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(AdControllerTest, NotReadyAnswersFalseAtOnceWithoutALine) {
    RewardedAdController* controller = Rewarded();
    ads.SetRewardedReady(false);
    ScopedLogCapture log;
    controller->ShowRewardedAd(record);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(ads.GetOverlay().visible);
    Frames(3);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST_F(AdControllerTest, ASecondRequestWhileOneIsOnScreenDoesNotTakeItsAnswer) {
    RewardedAdController* controller = Rewarded();
    std::vector<bool> second;
    controller->ShowRewardedAd(record);
    controller->ShowRewardedAd([&](bool watched) { second.push_back(watched); });
    // The second request is refused within its own call, while the first is still waiting.
    EXPECT_EQ(second, std::vector<bool>{false});
    ads.PressSkip();
    // 360 frames outlast the 302 that a full advert is given above, so a late extra answer would
    // have arrived by now.
    Frames(60 * 6);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the first request lost its answer";
    EXPECT_EQ(second, std::vector<bool>{false}) << "the second request was answered twice";
}

TEST_F(AdControllerTest, AControllerThatWentAwayIsNotCalledBack) {
    RewardedAdController* controller = Rewarded();
    ads.SetNextOutcome(AdvertShowResult::Finished);
    controller->ShowRewardedAd(record);
    engine::SceneObject::Destroy(&controller->GetObject());
    // The same three frames in which a living controller gets its answer in the outcome test.
    Frames(3);
    EXPECT_TRUE(answers.empty());
}

TEST_F(AdControllerTest, TheInterstitialIsLoadedAtStartAndReloadedAfterItCloses) {
    // Capturing starts before the controller exists, so that the line from its first load is
    // caught.
    ScopedLogCapture log;
    auto* controller = Make("InterstitialAd")->AddComponent<InterstitialAdController>();
    Frames(2);
    ASSERT_TRUE(ads.IsInterstitialLoaded());
    EXPECT_TRUE(HasLine(log, "HandleAdLoaded event received")) << log.Text();
    // Kept for comparison after closing: a reload has to leave a larger number here.
    const std::uint64_t first = controller->interstitial;

    controller->ShowInterstitial(record);
    EXPECT_TRUE(ads.GetOverlay().visible);
    EXPECT_TRUE(answers.empty());
    Frames(1);
    ads.PressSkip();
    // Closing is enough for an interstitial: a skip answers true here, where a rewarded advert
    // answers false.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(HasLine(log, "HandleAdOpened event received"));
    EXPECT_TRUE(HasLine(log, "HandleAdClosed event received"));
    EXPECT_GT(controller->interstitial, first) << "no new interstitial was requested";
    Frames(1);
    EXPECT_TRUE(ads.IsInterstitialLoaded());
    Frames(5);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AdControllerTest, WithoutALoadedInterstitialTheAnswerIsFalseAtOnce) {
    // Set before the controller is made, because it asks for its first interstitial at start.
    ads.SetInterstitialLoads(false);
    ScopedLogCapture log;
    auto* controller = Make("InterstitialAd")->AddComponent<InterstitialAdController>();
    Frames(2);
    EXPECT_TRUE(log.Contains("HandleFailedToReceiveAd")) << log.Text();
    controller->ShowInterstitial(record);
    EXPECT_EQ(answers, std::vector<bool>{false});
    controller->ShowInterstitial();  // no callback: nothing to answer
    EXPECT_FALSE(ads.GetOverlay().visible);
}

}  // namespace
