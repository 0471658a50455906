// The local advert overlay: countdown in real time, skip, chosen outcomes, not ready, and the
// interstitial's load, open and close reports.
#include "engine/platform/AdvertServiceLocal.h"

#include <optional>
#include <vector>

#include "support/EngineTest.h"

namespace engine {
namespace {

// Steps a local advert service through frames and checks what its overlay shows and what its
// callbacks report. The fixture initialises rewarded adverts, and Show appends each answer to a
// list, so a test sees both the value and how often it came. Results arrive in later frames or
// from PressSkip, so the tests run Frames between a request and the answer they expect.
class AdvertServiceLocalTest : public test::EngineTest {
  protected:
    AdvertServiceLocalTest() { ads.InitializeRewarded("1234567"); }

    void Show() {
        ads.ShowRewarded("rewardedVideo", [this](AdvertShowResult r) { results.push_back(r); });
    }

    AdvertServiceLocal ads;
    std::vector<AdvertShowResult> results;
};

TEST_F(AdvertServiceLocalTest, TheCountdownRunsInRealTimeAndFinishes) {
    Time::SetScale(0);  // the game is paused; the advert plays on
    Show();
    EXPECT_TRUE(ads.GetOverlay().visible);
    EXPECT_EQ(ads.GetOverlay().kind, AdvertServiceLocal::Kind::Rewarded);
    EXPECT_FALSE(ads.IsRewardedReady("rewardedVideo")) << "a second advert over the first";
    Frames(1);
    // 240 frames at 60 a second take four seconds off, leaving about one of five. The tolerance of
    // 0.05 covers the few frames by which the start may differ, and 61 more frames carry the
    // countdown past zero.
    Frames(60 * 4);
    EXPECT_TRUE(ads.GetOverlay().visible);
    EXPECT_NEAR(ads.GetOverlay().remainingSeconds, 1.0f, 0.05f);
    EXPECT_TRUE(results.empty());
    Frames(61);
    EXPECT_FALSE(ads.GetOverlay().visible);
    EXPECT_EQ(results, std::vector{AdvertShowResult::Finished});
    Frames(10);
    EXPECT_EQ(results.size(), 1u) << "answered twice";
    EXPECT_TRUE(ads.IsRewardedReady("rewardedVideo"));
}

TEST_F(AdvertServiceLocalTest, TheSkipButtonSkips) {
    Show();
    Frames(30);
    ads.PressSkip();
    // The skip takes effect inside PressSkip: the overlay is gone and the answer is there without
    // another frame.
    EXPECT_FALSE(ads.GetOverlay().visible);
    EXPECT_EQ(results, std::vector{AdvertShowResult::Skipped});
}

TEST_F(AdvertServiceLocalTest, AChosenOutcomeEndsTheNextAdvertInTheFollowingFrame) {
    for (const AdvertShowResult outcome :
         {AdvertShowResult::Finished, AdvertShowResult::Skipped, AdvertShowResult::Failed}) {
        results.clear();
        // The outcome has to be chosen before the advert is shown, since it applies to the next
        // one.
        ads.SetNextOutcome(outcome);
        Show();
        EXPECT_TRUE(results.empty()) << "answered inside the call";
        Frames(1);
        EXPECT_EQ(results, std::vector{outcome});
        EXPECT_FALSE(ads.GetOverlay().visible);
    }
    // Back to the countdown afterwards.
    results.clear();
    // A chosen outcome is used up by one advert. If it still applied, this one would have ended
    // after the first frame.
    Show();
    Frames(2);
    EXPECT_TRUE(ads.GetOverlay().visible);
}

TEST_F(AdvertServiceLocalTest, NotReadyFailsInTheNextFrame) {
    ads.SetRewardedReady(false);
    EXPECT_FALSE(ads.IsRewardedReady("rewardedVideo"));
    // A refused advert still answers through its callback, one frame later, so callers can handle
    // failure in the same place as the other outcomes.
    Show();
    EXPECT_FALSE(ads.GetOverlay().visible);
    EXPECT_TRUE(results.empty());
    Frames(1);
    EXPECT_EQ(results, std::vector{AdvertShowResult::Failed});

    // A separate service is needed here because the fixture's constructor has already initialised
    // the shared one.
    AdvertServiceLocal uninitialised;
    EXPECT_FALSE(uninitialised.IsRewardedReady("rewardedVideo"));
}

TEST_F(AdvertServiceLocalTest, AnInterstitialLoadsOpensAndCloses) {
    std::vector<std::string> events;
    InterstitialHandlers handlers;
    handlers.loaded = [&] { events.push_back("loaded"); };
    handlers.failedToLoad = [&](const std::string&) { events.push_back("failed"); };
    handlers.opened = [&] { events.push_back("opened"); };
    handlers.closed = [&] { events.push_back("closed"); };
    // The handlers write to the local list by reference, so the list has to live as long as they
    // can be called.
    ads.LoadInterstitial("unit", handlers);
    EXPECT_FALSE(ads.IsInterstitialLoaded());
    Frames(1);
    EXPECT_TRUE(ads.IsInterstitialLoaded());
    ads.ShowInterstitial();
    EXPECT_FALSE(ads.IsInterstitialLoaded()) << "an interstitial plays once";
    ads.SetNextOutcome(AdvertShowResult::Finished);  // chosen after showing: not this one
    // If the outcome chosen above applied to this interstitial, the overlay would be gone after
    // this frame.
    Frames(1);
    EXPECT_TRUE(ads.GetOverlay().visible);
    ads.PressSkip();
    // Comparing the whole list checks the order, and also that nothing was reported twice or as
    // failed.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "closed"}));

    ads.SetInterstitialLoads(false);
    ads.LoadInterstitial("unit", handlers);
    Frames(1);
    EXPECT_FALSE(ads.IsInterstitialLoaded());
    EXPECT_EQ(events.back(), "failed");
}

TEST_F(AdvertServiceLocalTest, AReplacedInterstitialReportsNothing) {
    int firstLoaded = 0;
    int secondLoaded = 0;
    InterstitialHandlers first;
    first.loaded = [&] { ++firstLoaded; };
    InterstitialHandlers second;
    second.loaded = [&] { ++secondLoaded; };
    ads.LoadInterstitial("unit", first);
    // The second request comes before any frame has run, so the first is still pending when it is
    // replaced.
    ads.LoadInterstitial("unit", second);
    // One frame is enough for a load. The second leaves room for a late report from the first
    // request to show up.
    Frames(2);
    EXPECT_EQ(firstLoaded, 0);
    EXPECT_EQ(secondLoaded, 1);
}

}  // namespace
}  // namespace engine
