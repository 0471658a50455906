// The guide: paging with the arrows (which stop at the first and last pages), the two tabs, the
// page dots and texts, and the daily gift it offers when it closes on the app's first visit.
#include <string>

#include "ScreensTest.h"
#include "engine/ui/Image.h"
#include "game/app/SceneController.h"
#include "game/player/BaseData.h"
#include "game/player/SaveData.h"
#include "game/screens/Popup_Tutorial.h"
#include "game/ui/CommonButton.h"

namespace screens_test {
namespace {

// Root of the paths used for taps and lookups inside the guide. The closing slash is part of it,
// so names are appended directly.
const std::string kPanel = "PopupCanvas/Popup_Tutorial/Panel/";

class TutorialTest : public ScreensTest {
  protected:
    // A player who has seen the guide once: the world does not open it by itself.
    TutorialTest() { prefs.SetInt("Tutorial", 1); }

    // Gives null when the guide did not open, so callers assert on the result. One frame runs
    // after OpenPopup() so that the page is in place before a test reads it.
    Popup_Tutorial* OpenGuide() {
        auto* popup = Open<Popup_Tutorial>(E_POPUP::Tutorial);
        if (popup != nullptr) {
            popup->OpenPopup();
            Frames(1);
        }
        return popup;
    }
    /// The pages shown, by number from 1, as "3" or "3,4" (several) or "" (none).
    static std::string ShownPages() {
        // Each page object is asked in turn, so comparing the result with "3" proves that page 3
        // is shown and also that no other page is.
        std::string shown;
        for (int page = 1; page <= Popup_Tutorial::Page_MAX; ++page) {
            if (ActiveAt(kPanel + "Pages/Page" + std::to_string(page))) {
                shown += (shown.empty() ? "" : ",") + std::to_string(page);
            }
        }
        return shown;
    }
    /// The dots lit, by number from 1, in the same form.
    static std::string LitDots(const Popup_Tutorial& popup) {
        // A dot counts as lit when its colour equals kDotLit exactly. Dots are stored from 0, so i
        // + 1 gives the number that ShownPages() uses.
        std::string lit;
        for (std::size_t i = 0; i < popup.pageDot.size(); ++i) {
            if (popup.pageDot[i]->GetColor() == Popup_Tutorial::kDotLit) {
                lit += (lit.empty() ? "" : ",") + std::to_string(i + 1);
            }
        }
        return lit;
    }
};

TEST_F(TutorialTest, TheArrowsPageThroughAndStopAtBothEnds) {
    EnterWorld();
    Popup_Tutorial* guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    struct Step {
        const char* button;
        int page;  // shown afterwards, from 1
    };
    // The first step taps left on page 1 and must stay there; the others go forward twice and back
    // once.
    const Step steps[] = {{"pageL", 1}, {"pageR", 2}, {"pageR", 3}, {"pageL", 2}};
    EXPECT_EQ(ShownPages(), "1");
    // Pages, page text and dots are compared after each tap, since the three have to change
    // together.
    for (const Step& step : steps) {
        ASSERT_TRUE(Tap(kPanel + step.button));
        EXPECT_EQ(ShownPages(), std::to_string(step.page)) << "after " << step.button;
        EXPECT_EQ(TextAt(kPanel + "text_Page"), std::to_string(step.page) + " / 10");
        EXPECT_EQ(LitDots(*guide), std::to_string(step.page));
    }
    // The steps end on page 2, so eight taps reach page 10 and the last four must change nothing.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(Tap(kPanel + "pageR"));
    }
    EXPECT_EQ(ShownPages(), "10") << "the right arrow stops at the last page";
    EXPECT_EQ(TextAt(kPanel + "text_Page"), "10 / 10");
    EXPECT_EQ(TextAt(kPanel + "text_subTitle"), "Stars");
}

TEST_F(TutorialTest, TheTabsJumpToEachHalfAndShowWhichIsActive) {
    EnterWorld();
    Popup_Tutorial* guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->WorldPage->IsOn());
    EXPECT_FALSE(guide->IngamePage->IsOn());
    EXPECT_EQ(TextAt(kPanel + "text_subTitle"), "World Map");

    // The ten pages fall into two halves, 1 to 5 for the world and 6 to 10 for the battle, and
    // each tab jumps to the first page of its half.
    ASSERT_TRUE(Tap(kPanel + "IngamePage"));
    EXPECT_EQ(ShownPages(), "6");
    EXPECT_EQ(TextAt(kPanel + "text_Page"), "6 / 10");
    EXPECT_TRUE(guide->IngamePage->IsOn()) << "the battle tab is highlighted";
    EXPECT_FALSE(guide->WorldPage->IsOn());
    EXPECT_EQ(SpriteAt(kPanel + "WorldPage"), "common_button_darkgray_square");
    EXPECT_EQ(TextAt(kPanel + "text_subTitle"), "Buying Tanks");
    EXPECT_FALSE(TextAt(kPanel + "text_desc").empty());

    // Going back from page 6 crosses into the other half. The highlighted tab must follow the page
    // shown and not the tab tapped last.
    ASSERT_TRUE(Tap(kPanel + "pageL"));
    EXPECT_EQ(ShownPages(), "5");
    EXPECT_TRUE(guide->WorldPage->IsOn()) << "page 5 belongs to the world half";

    ASSERT_TRUE(Tap(kPanel + "WorldPage"));
    EXPECT_EQ(ShownPages(), "1");
}

TEST_F(TutorialTest, EveryPageHasItsOwnTitleAndText) {
    EnterWorld();
    Popup_Tutorial* guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    // Holds the text of the page before, so each page is compared with its neighbour. Title and
    // description are joined because one of them alone may repeat.
    std::string previous;
    for (int page = 0; page < Popup_Tutorial::Page_MAX; ++page) {
        // SetPage counts from 0, while the object names, the page text and the failure messages
        // count from 1.
        guide->SetPage(page);
        const std::string title = TextAt(kPanel + "text_subTitle");
        const std::string desc = TextAt(kPanel + "text_desc");
        EXPECT_FALSE(title.empty()) << "page " << page + 1;
        EXPECT_FALSE(desc.empty()) << "page " << page + 1;
        EXPECT_NE(title + desc, previous) << "page " << page + 1;
        previous = title + desc;
    }
}

TEST_F(TutorialTest, ReopeningStartsOnTheFirstPage) {
    EnterWorld();
    Popup_Tutorial* guide = OpenGuide();
    ASSERT_NE(guide, nullptr);
    // With the flag off, closing the guide does not go on to offer the daily gift, which would put
    // another popup in the way.
    SceneController::Instance()->isStartGameToWorld = false;
    // Index 7 is page 8, far enough from the start to show that reopening resets the page.
    guide->SetPage(7);
    ASSERT_TRUE(Tap(kPanel + "close"));
    EXPECT_FALSE(ActiveAt("PopupCanvas/Popup_Tutorial"));
    ASSERT_NE(OpenGuide(), nullptr);
    EXPECT_EQ(ShownPages(), "1");
}

TEST_F(TutorialTest, ClosingOnTheFirstVisitOffersADueGiftOnce) {
    struct Case {
        const char* name;
        bool firstVisit;
        bool giftDue;
        bool offered;
    };
    const Case cases[] = {{"first visit, gift due", true, true, true},
                          {"first visit, gift waiting", true, false, false},
                          {"later visit, gift due", false, true, false}};
    // The world is entered once; each case then sets the gift time and the visit flag itself, so
    // no case depends on the one before.
    EnterWorld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A gift is due once its time has passed. One minute before the test clock's present makes
        // it due, one minute after leaves it waiting.
        SaveData::baseData->dailyGiftNextTime =
            clock.Now() + (c.giftDue ? -1 : 1) * engine::Clock::TicksPerMinute;
        SceneController::Instance()->isStartGameToWorld = c.firstVisit;
        ASSERT_NE(OpenGuide(), nullptr);
        ASSERT_TRUE(Tap(kPanel + "close"));
        Frames(1);
        EXPECT_EQ(ActiveAt("PopupCanvas/Popup_DailyReward"), c.offered);
        // Must hold in all three cases: closing the guide uses up the first visit even when no
        // gift was offered.
        EXPECT_FALSE(SceneController::Instance()->isStartGameToWorld);
        // Closes the gift popup where one was offered, so that the next case starts with no popup
        // open.
        if (PopupBase* open = PopupController::instance->CurPopupOpen()) {
            open->ClosePopup(false);
        }
        Frames(1);
    }
}

}  // namespace
}  // namespace screens_test
