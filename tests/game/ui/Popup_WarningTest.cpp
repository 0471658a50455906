// The warning's timing (full size, fold, pause, close, callback) and what happens when a
// message is cut short.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupTest.h"
#include "game/ui/Popup_Warning.h"
#include "support/EngineTest.h"

namespace popup_test {
namespace {

// Follows a warning along the engine's scaled clock, from full size through folding and a pause to
// closing and the callback. Each test gets the warning from the controller, opens it and calls
// ShowMsg, then runs frames and samples the panel's height, the active state and the callback
// counts. Times given to Until count from the start of the test and not from the last message, so
// a later message's moments are offset by its own start. The last two tests reuse one popup
// object, where nothing from the first message may carry over to the second.
class Popup_WarningTest : public PopupTest {
  protected:
    /// A warning handed out and opened as the game's callers do.
    Popup_Warning* Warning() {
        auto* warning = scene.controller->GetPopup<Popup_Warning>(E_POPUP::Warning);
        if (warning != nullptr) {
            warning->OpenPopup();
        }
        return warning;
    }
    /// Runs frames until `seconds` of game time have passed since the test began.
    void Until(double seconds) {
        // The small margin absorbs rounding in the summed frame times, which could otherwise cost
        // one extra frame. The loop needs a running clock: with a time scale of 0 it would never
        // end, so the pause test counts frames instead.
        while (engine->GetTime().ScaledTotal() + 1e-9 < seconds) {
            Frames(1);
        }
    }
    [[nodiscard]] static float PanelY(const Popup_Warning& w) { return w._ts->LocalScale().y; }

    PopupScene scene{*engine};
};

TEST_F(Popup_WarningTest, ShowsFoldsClosesAndOnlyThenCallsBack) {
    Popup_Warning* warning = Warning();
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(warning->_ts, nullptr);
    int calls = 0;
    bool closedAtCall = false;
    warning->ShowMsg(
        "Not enough fuel",
        [&] {
            ++calls;
            closedAtCall = !warning->GetObject().ActiveSelf() && !scene.controller->IsPopupOpen();
        },
        2);
    EXPECT_EQ(warning->msg->GetText(), "Not enough fuel");

    // The samples sit on either side of each change. Full size lasts 2 s, the fold 0.25 s and the
    // pause 0.5 s, so the panel is shut at 2.25 s and the popup closes at 2.75 s, between the
    // checks at 2.72 and 2.80.
    Until(1.98);
    EXPECT_EQ(warning->_ts->LocalScale(), engine::Vec3(1, 1, 1)) << "full size for 2 s";
    Until(2.12);
    EXPECT_GT(PanelY(*warning), 0.0f);
    EXPECT_LT(PanelY(*warning), 1.0f) << "folding";
    EXPECT_EQ(warning->_ts->LocalScale().x, 1.0f) << "only the height folds";
    Until(2.27);
    EXPECT_EQ(PanelY(*warning), 0.0f) << "shut after a quarter of a second";
    Until(2.72);
    EXPECT_TRUE(warning->GetObject().ActiveSelf()) << "half a second before closing";
    EXPECT_EQ(calls, 0);
    Until(2.80);
    EXPECT_FALSE(warning->GetObject().ActiveSelf());
    EXPECT_FALSE(scene.BlockActive());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(closedAtCall) << "the callback runs after the popup has closed";
    EXPECT_FALSE(warning->IsPlaying());
    // Runs well past the end to show that the callback does not come a second time.
    Until(6);
    EXPECT_EQ(calls, 1);
}

TEST_F(Popup_WarningTest, TheTimingFollowsTheScaledClock) {
    Popup_Warning* warning = Warning();
    int calls = 0;
    warning->ShowMsg(
        "paused", [&] { ++calls; }, 2);
    engine->GetTime().SetTimeScale(0);
    // None of these frames may count towards the message's time. The 180 after the clock resumes
    // are enough for the whole run.
    Frames(600);
    EXPECT_EQ(PanelY(*warning), 1.0f);
    engine->GetTime().SetTimeScale(1);
    Frames(180);
    EXPECT_EQ(calls, 1);
}

TEST_F(Popup_WarningTest, AnInterruptedMessageNeverCallsBackAndTheNextShowsInFull) {
    Popup_Warning* warning = Warning();
    int first = 0;
    int second = 0;
    warning->ShowMsg(
        "first", [&] { ++first; }, 2);
    Until(2.1);  // mid-fold
    ASSERT_LT(PanelY(*warning), 1.0f);
    scene.controller->CurPopupOpen()->ClosePopup(true);  // the back key
    EXPECT_FALSE(warning->GetObject().ActiveSelf());
    EXPECT_FALSE(scene.BlockActive());
    // Goes beyond 2.75 s, when the first message would have called back had it not been cut short.
    Until(6);
    EXPECT_EQ(first, 0) << "the cut-short message's callback is dropped";

    Popup_Warning* again = Warning();
    ASSERT_EQ(again, warning) << "the closed warning is reused";
    // This message starts at 6 s, so it stays full size until 8 s and closes at 8.75 s, which is
    // why the checks are at 7.9 and 8.9.
    again->ShowMsg(
        "second", [&] { ++second; }, 2);
    EXPECT_TRUE(again->GetObject().ActiveSelf()) << "the new message is shown";
    // The first message was stopped in the middle of its fold, so the height has to be set back to
    // 1 for the new one.
    EXPECT_EQ(PanelY(*again), 1.0f) << "at full size again";
    EXPECT_EQ(again->msg->GetText(), "second");
    Until(7.9);
    EXPECT_TRUE(again->GetObject().ActiveSelf());
    EXPECT_EQ(second, 0);
    Until(8.9);
    EXPECT_FALSE(again->GetObject().ActiveSelf());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(scene.controller->IsPopupOpen()) << "no warning is left open";
}

TEST_F(Popup_WarningTest, ACallbackMayShowTheNextWarning) {
    Popup_Warning* warning = Warning();
    int first = 0;
    int second = 0;
    warning->ShowMsg(
        "first",
        [&] {
            ++first;
            // The popup has already closed when the callback runs, so this request gets the same
            // object back.
            Popup_Warning* next = Warning();
            ASSERT_EQ(next, warning);
            next->ShowMsg(
                "second", [&] { ++second; }, 2);
        },
        2);
    // The first message ends at about 2.75 s, so the second is then only just under way. It ends
    // near 5.5 s, before the check at 6.
    Until(3);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(warning->GetObject().ActiveSelf());
    // Finishing the first run must not mark the popup as idle or stop the run its callback has
    // just started.
    EXPECT_TRUE(warning->IsPlaying()) << "the second message keeps its own run";
    EXPECT_EQ(warning->msg->GetText(), "second");
    Until(6);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(scene.controller->IsPopupOpen());
}

}  // namespace
}  // namespace popup_test
