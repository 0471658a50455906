// The inventory page as the player uses it: levelling a tank up for pieces and gold, putting
// tanks into and out of a deck, replacing a tank of a full deck, and what the list shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensTest.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/DataTable.h"
#include "game/player/BaseData.h"
#include "game/player/InvenData.h"
#include "game/player/SaveData.h"
#include "game/screens/InvenTankLine.h"
#include "game/screens/Popup_Inven.h"
#include "game/screens/TankSlotBase.h"
#include "game/ui/CommonButton.h"
#include "game/ui/PopupController.h"
#include "game/ui/Popup_Warning.h"

namespace screens_test {
namespace {

const std::string kPage = "PopupCanvas/Popup_Inven/";
const std::string kInfo = kPage + "Info/Panel/";

// The list slot of tank kind `kind` (four to a line).
std::string ListSlot(int kind) {
    // Kind 6 gives 6 / 4 = 1 and 6 % 4 = 2, so its slot is InvenTankLine1/Tank2.
    return kPage + "TankList/Scroll/Content/InvenTankLine" + std::to_string(kind / 4) + "/Tank" +
           std::to_string(kind % 4);
}

// The deck slot at deck position `position` (three to a line).
std::string DeckSlot(int position) {
    // Position 5 gives 5 / 3 = 1 and 5 % 3 = 2, so its slot is InvenDeckTankLine1/Deck2.
    return kPage + "Deck/Scroll/Content/InvenDeckTankLine" + std::to_string(position / 3) +
           "/Deck" + std::to_string(position % 3);
}

InvenData& Inven() {
    return *SaveData::invenData;
}

// Gives the live entry of the save, not a copy, so a test can set a level through it. The kind
// must be in the tank list, because the result of find is used without a check.
InvenTankData& Entry(int kind) {
    return **Inven().tanklist.find(kind);
}

// The save's own SetGold is given a change, not a balance, so the difference to the wanted amount
// is passed. From a balance of 500, asking for 8999 passes 8499.
void SetGold(std::int64_t gold) {
    ASSERT_TRUE(SaveData::baseData->SetGold(gold - SaveData::baseData->curGold));
}

class InvenTest : public ScreensTest {
  protected:
    /// Enters the world after `prepare` has changed the new player's saves and opens the page.
    void OpenPage(const std::function<void()>& prepare = {}) {
        // The saves are changed before the page is opened, so the page is built from the prepared
        // values and needs no refresh.
        EnterWorld(prepare);
        page = Open<Popup_Inven>(E_POPUP::Inven);
        ASSERT_NE(page, nullptr);
    }

    /// The text of the warning on top, or "<none>" when no warning is open.
    [[nodiscard]] static std::string Warning() {
        PopupController* popups = PopupController::instance;
        if (popups == nullptr || !popups->IsPopupOpen()) {
            return "<none>";
        }
        auto* warning = dynamic_cast<Popup_Warning*>(popups->CurPopupOpen());
        return warning != nullptr && warning->msg != nullptr ? warning->msg->GetText() : "<none>";
    }

    // Returns a copy, so a deck read before an action still holds the old order when it is
    // compared afterwards.
    [[nodiscard]] std::vector<int> Deck(int deck) const { return *Inven().decklist.find(deck); }

    // Set by OpenPage, so it is null until a test has called that.
    Popup_Inven* page = nullptr;
};

TEST_F(InvenTest, TheListHasALineForEveryFourKindsAndHidesTheSlotsPastTheLast) {
    OpenPage();
    ASSERT_EQ(Inven().tanklist.size(), 14u);
    const std::vector<InvenTankLine*> lines = page->TankLines();
    ASSERT_EQ(lines.size(), 4u);
    for (int kind = 0; kind < 14; ++kind) {
        EXPECT_TRUE(ActiveAt(ListSlot(kind))) << "kind " << kind;
    }
    // 14 kinds fill three lines of four and two places of a fourth. Kinds 12 and 13 take places 0
    // and 1 of the last line, which leaves places 2 and 3 to be hidden.
    EXPECT_FALSE(lines[3]->tank[2]->GetObject().ActiveSelf());
    EXPECT_FALSE(lines[3]->tank[3]->GetObject().ActiveSelf());
    // A new player owns kinds 0 to 5, all in deck 0.
    for (int kind : {0, 5}) {
        EXPECT_TRUE(ActiveAt(ListSlot(kind) + "/DeckIn")) << kind;
        EXPECT_FALSE(ActiveAt(ListSlot(kind) + "/Off")) << kind;
        EXPECT_EQ(TextAt(ListSlot(kind) + "/PieceText"), "0/3") << kind;
    }
    // Kind 6 is the first one not owned: it is greyed and shows its bare piece count, without a
    // price after the slash.
    EXPECT_FALSE(ActiveAt(ListSlot(6) + "/DeckIn"));
    EXPECT_TRUE(ActiveAt(ListSlot(6) + "/Off"));
    EXPECT_EQ(TextAt(ListSlot(6) + "/PieceText"), "0");
    EXPECT_EQ(SpriteAt(DeckSlot(4) + "/Tank"), Popup_Inven::Tables()->GetTankData(4)->imageStr);
    EXPECT_EQ(TextAt(DeckSlot(4) + "/Level/Text"), "Lv.1");
}

TEST_F(InvenTest, TheInformationPanelShowsTheTankAtItsLevel) {
    OpenPage([] {
        // The level is written straight into the save, so no pieces or gold are spent for it, and
        // the two pieces gained afterwards are all there to be shown.
        Entry(0).level = 3;
        Inven().GainTankPiece(0, 2);
    });
    ASSERT_TRUE(Tap(ListSlot(0)));
    ASSERT_TRUE(ActiveAt(kPage + "Info"));
    EXPECT_EQ(TextAt(kInfo + "Header/Name"), "Cannon Tank");
    EXPECT_EQ(TextAt(kInfo + "Attack/Value"), "58");  // 42 + 8 for each of two levels
    EXPECT_EQ(TextAt(kInfo + "Splash/Value"), "Single");
    EXPECT_EQ(TextAt(kInfo + "Range/Value"), "420");
    EXPECT_EQ(TextAt(kInfo + "Tank/Level/Text"), "Lv.3");
    EXPECT_EQ(TextAt(kInfo + "Tank/PieceText"), "2/10");  // level 4 costs 10 pieces
    EXPECT_EQ(TextAt(kInfo + "LevelUp/Price"), "45,000");
    EXPECT_EQ(TextAt(kInfo + "DeckInOut/Label"), "Remove");
    EXPECT_TRUE(ActiveAt(ListSlot(0) + "/Select"));

    ASSERT_TRUE(Tap(kInfo + "Close"));
    EXPECT_FALSE(ActiveAt(kPage + "Info"));
    // Another tank moves the selection frame.
    ASSERT_TRUE(Tap(ListSlot(6)));
    EXPECT_FALSE(ActiveAt(ListSlot(0) + "/Select"));
    EXPECT_TRUE(ActiveAt(ListSlot(6) + "/Select"));
    // Tank 6 is not in the shown deck, so the same button that offered to remove tank 0 now offers
    // to add.
    EXPECT_EQ(TextAt(kInfo + "DeckInOut/Label"), "Add to Deck");
}

TEST_F(InvenTest, SkillTextsCarryTheSkillFiguresOfTheTanksLevel) {
    struct Case {
        int kind;
        int level;
        const char* text;
    };
    // The table keeps skill figures and durations in tenths.
    const std::vector<Case> cases = {
        {1, 3, "Every further shot at the same target adds damage: +6, +12, +18, then +24."},
        {0, 3, "Each attack deals 58 damage."},  // the attack at level 3
        {3, 3, "Every 10 seconds it fires three times as fast for 3.4 seconds."},
        {7, 3, "Slows the enemy by 30% for 3.2 seconds."},  // from the duration
        {4, 2, "Does not fire. Raises the attack of the tanks next to it by 33%."},
    };
    // All levels are set before the page opens. This works because no kind appears twice in the
    // cases, so no case overwrites the level of another.
    OpenPage([&cases] {
        for (const Case& c : cases) {
            Entry(c.kind).level = c.level;
        }
    });
    for (const Case& c : cases) {
        ASSERT_TRUE(Tap(ListSlot(c.kind))) << c.kind;
        EXPECT_EQ(TextAt(kInfo + "Desc"), c.text) << "kind " << c.kind;
        ASSERT_TRUE(Tap(kInfo + "Close"));
    }

    // Calls the text function with a row made by hand, to reach a figure with fractions. Level 3
    // is two steps above level 1: 1.5 + 2 x 0.25 = 2.0, and the decimal is kept although the
    // number is whole.
    TankBaseData halfSeconds;
    halfSeconds.skill_txt = "TankbaseData_skill_4";
    halfSeconds.Skill_First = 1.5f;
    halfSeconds.Skill_LevelUp = 0.25f;
    EXPECT_EQ(Popup_Inven::GetSkillText(halfSeconds, 3),
              "Every 10 seconds it fires three times as fast for 2.0 seconds.");
    // A text that carries no skill figure comes back as it stands, whatever the level.
    TankBaseData unknown;
    unknown.skill_txt = "TankbaseData_name_1";
    EXPECT_EQ(Popup_Inven::GetSkillText(unknown, 5), "Cannon Tank");
}

// One way for a level-up to be refused. `what` becomes part of the test's name, so it may hold
// only letters, digits and underscores.
struct Refusal {
    const char* what;
    int tank;
    int pieces;
    std::int64_t gold;
    const char* warning;
};

class InvenRefusalTest : public InvenTest, public ::testing::WithParamInterface<Refusal> {};

// Level 2 costs 3 pieces and 9,000 gold.
INSTANTIATE_TEST_SUITE_P(
    Lacking, InvenRefusalTest,
    ::testing::Values(Refusal{"Pieces", 1, 2, 100000, "Not enough tank pieces."},
                      Refusal{"Gold", 1, 3, 8999, "You can't afford that yet."},
                      Refusal{"NotOwned", 9, 3, 100000, "You don't own this tank yet."}),
    [](const auto& param) { return std::string(param.param.what); });

TEST_P(InvenRefusalTest, ALevelUpThatCannotBePaidIsRefusedWithAWarning) {
    // Each case lacks exactly one thing. Two pieces of three come with plenty of gold, 8999 gold
    // of 9000 comes with enough pieces, and the tank not owned has both, so ownership alone can
    // refuse it.
    const Refusal c = GetParam();
    OpenPage([&c] {
        Inven().GainTankPiece(c.tank, c.pieces);
        SetGold(c.gold);
    });
    ASSERT_TRUE(Tap(ListSlot(c.tank)));
    EXPECT_EQ(SpriteAt(kInfo + "LevelUp"), "common_button_darkgray_square")
        << "it looks unpressable before the tap";
    // The grey button still takes the tap; the refusal is given by the warning and not by a dead
    // button.
    ASSERT_TRUE(Tap(kInfo + "LevelUp"));
    EXPECT_EQ(Warning(), c.warning);
    // A refused level-up must be free: level, pieces and gold are all compared with what was
    // prepared, so a payment taken before the refusal would show.
    EXPECT_EQ(Entry(c.tank).level, 1);
    EXPECT_EQ(Entry(c.tank).remainPiece, c.pieces);
    EXPECT_EQ(SaveData::baseData->curGold, c.gold);
    EXPECT_FALSE(ActiveAt(kPage + "LevelUpResult"));
    EXPECT_TRUE(ActiveAt(kPage + "Info"));
}

TEST_F(InvenTest, ALevelUpTakesPiecesAndGoldAndShowsTheResult) {
    OpenPage([] {
        Inven().GainTankPiece(1, 4);
        SetGold(12000);
    });
    ASSERT_TRUE(Tap(ListSlot(1)));
    EXPECT_EQ(SpriteAt(kInfo + "LevelUp"), "common_button_green_square2");
    ASSERT_TRUE(Tap(kInfo + "LevelUp"));
    EXPECT_EQ(Warning(), "<none>");
    // Level 2 takes 3 of the 4 pieces and leaves 1. The total counts pieces ever gained, so it
    // stays at 4 when some are spent.
    EXPECT_EQ(Entry(1).level, 2);
    EXPECT_EQ(Entry(1).remainPiece, 1);
    EXPECT_EQ(Entry(1).totalPiece, 4);
    EXPECT_EQ(SaveData::baseData->curGold, 3000);  // level 2 costs 9,000

    const std::string result = kPage + "LevelUpResult/Panel/";
    ASSERT_TRUE(ActiveAt(kPage + "LevelUpResult"));
    EXPECT_FALSE(ActiveAt(kPage + "Info"));
    EXPECT_EQ(TextAt(result + "Name"), "Bow Tank");
    EXPECT_EQ(TextAt(result + "Before"), "LV.1");
    EXPECT_EQ(TextAt(result + "Current"), "LV.2");
    // The bar already measures against the next level: the 1 piece left of the 6 that level 3
    // costs.
    EXPECT_EQ(TextAt(result + "PieceBar/Text"), "1/6");
    EXPECT_FLOAT_EQ(page->slider_piece->Value(), 1.0f / 6.0f);
    // The list and the deck show the new level at once.
    EXPECT_EQ(TextAt(ListSlot(1) + "/Level/Text"), "Lv.2");
    EXPECT_EQ(TextAt(ListSlot(1) + "/PieceText"), "1/6");
    EXPECT_EQ(TextAt(DeckSlot(1) + "/Level/Text"), "Lv.2");

    ASSERT_TRUE(Tap(result + "Confirm"));
    EXPECT_FALSE(ActiveAt(kPage + "LevelUpResult"));
}

TEST_F(InvenTest, ReachingTheTopLevelShowsAFullBarAndMax) {
    // Level 10 is the last row of the piece table.
    OpenPage([] {
        // Two ways to the top level are prepared: tank 2 gets there by a level-up in this test,
        // and tank 3 is already there when the page opens. Both must look the same in the list and
        // in the panel.
        Entry(2).level = 9;
        Inven().GainTankPiece(2, 75);
        SetGold(900000);
        Entry(3).level = 10;
        Inven().GainTankPiece(3, 12);
    });
    ASSERT_TRUE(Tap(ListSlot(2)));
    ASSERT_TRUE(Tap(kInfo + "LevelUp"));
    ASSERT_EQ(Entry(2).level, 10);
    EXPECT_EQ(TextAt(kPage + "LevelUpResult/Panel/PieceBar/Text"), "MAX");
    // There is no next price to divide by at the top level, so the bar is expected full, not at a
    // share of the pieces left.
    EXPECT_FLOAT_EQ(page->slider_piece->Value(), 1.0f);
    ASSERT_TRUE(Tap(kPage + "LevelUpResult/Panel/Confirm"));

    for (int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(TextAt(ListSlot(kind) + "/PieceText"), "MAX");
        EXPECT_TRUE(ActiveAt(ListSlot(kind) + "/PieceFull"));
        EXPECT_FALSE(ActiveAt(ListSlot(kind) + "/PieceBar"));
        ASSERT_TRUE(Tap(ListSlot(kind)));
        EXPECT_FALSE(ActiveAt(kInfo + "LevelUp"));
        EXPECT_TRUE(ActiveAt(kInfo + "LevelMax"));
        ASSERT_TRUE(Tap(kInfo + "Close"));
    }
    // Pressing the level-up of a top-level tank (were the button there) buys nothing.
    ASSERT_EQ(page->SelectTank(), 3);
    const std::int64_t gold = SaveData::baseData->curGold;
    // The button is hidden at the top level, so the handler is called directly. The loop tapped
    // tank 3 last and closing the panel kept it selected, so the call is about that tank, whose 12
    // pieces must stay.
    page->OnClick_LevelUp();
    EXPECT_EQ(Entry(3).level, 10);
    EXPECT_EQ(Entry(3).remainPiece, 12);
    EXPECT_EQ(SaveData::baseData->curGold, gold);
    EXPECT_FALSE(ActiveAt(kPage + "LevelUpResult"));
}

TEST_F(InvenTest, ASeventhTankGoesIntoTheFullDeckInPlaceOfTheSlotPressed) {
    // Tank 6 is owned but in no deck, and deck 0 already holds its six tanks, so adding it has to
    // ask for a place.
    OpenPage([] { Inven().GainTank(6); });
    ASSERT_EQ(Deck(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_TRUE(Tap(ListSlot(6)));
    ASSERT_TRUE(Tap(kInfo + "DeckInOut"));
    EXPECT_TRUE(ActiveAt(kPage + "Entry"));
    EXPECT_FALSE(ActiveAt(kPage + "TankList"));
    EXPECT_FALSE(ActiveAt(kPage + "Info"));
    EXPECT_EQ(TextAt(kPage + "Entry/Tank/Level/Text"), "Lv.1");
    // Asking to add to a full deck only starts the replace mode; the deck stays as it was until a
    // slot is pressed.
    EXPECT_EQ(Deck(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    ASSERT_TRUE(Tap(DeckSlot(2)));
    // The new tank takes the exact place of the old one, so position 2 changes from 2 to 6 and the
    // order of the others is kept.
    EXPECT_EQ(Deck(0), (std::vector<int>{0, 1, 6, 3, 4, 5}));
    EXPECT_FALSE(ActiveAt(kPage + "Entry"));
    EXPECT_TRUE(ActiveAt(kPage + "TankList"));
    EXPECT_FALSE(ActiveAt(kPage + "Info"));
    EXPECT_EQ(SpriteAt(DeckSlot(2) + "/Tank"), Popup_Inven::Tables()->GetTankData(6)->imageStr);
    EXPECT_TRUE(ActiveAt(ListSlot(6) + "/DeckIn"));
    EXPECT_FALSE(ActiveAt(ListSlot(2) + "/DeckIn"));
    // After the replacement a deck slot selects its tank again.
    ASSERT_TRUE(Tap(DeckSlot(2)));
    EXPECT_EQ(page->SelectTank(), 6);
    EXPECT_TRUE(ActiveAt(kPage + "Info"));
}

TEST_F(InvenTest, TheReplaceModeEndsWithCancelWithoutChangingTheDeck) {
    OpenPage([] { Inven().GainTank(6); });
    ASSERT_TRUE(Tap(ListSlot(6)));
    ASSERT_TRUE(Tap(kInfo + "DeckInOut"));
    ASSERT_TRUE(ActiveAt(kPage + "Entry"));
    ASSERT_TRUE(Tap(kPage + "Entry/Cancel"));
    EXPECT_FALSE(ActiveAt(kPage + "Entry"));
    EXPECT_TRUE(ActiveAt(kPage + "TankList"));
    // A deck slot now only shows its tank.
    ASSERT_TRUE(Tap(DeckSlot(2)));
    // Had the replace mode still been on, this tap would have put tank 6 at position 2. The
    // unchanged deck together with the selected tank 2 shows that it has ended.
    EXPECT_EQ(Deck(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(page->SelectTank(), 2);
}

TEST_F(InvenTest, RemovingATankLeavesAnEmptyPlaceAndAddingFillsIt) {
    OpenPage();
    ASSERT_TRUE(Tap(DeckSlot(3)));
    ASSERT_EQ(page->SelectTank(), 3);
    ASSERT_TRUE(Tap(kInfo + "DeckInOut"));
    // The deck closes up when a tank leaves: 4 and 5 each move one place forward, and the empty
    // place is always at the end, here position 5.
    EXPECT_EQ(Deck(0), (std::vector<int>{0, 1, 2, 4, 5}));
    EXPECT_FALSE(ActiveAt(kPage + "Info"));
    EXPECT_EQ(page->DeckLines().size(), 2u);
    EXPECT_TRUE(ActiveAt(DeckSlot(5)));
    EXPECT_FALSE(ActiveAt(DeckSlot(5) + "/Level"));
    EXPECT_FALSE(ActiveAt(ListSlot(3) + "/DeckIn"));
    EXPECT_EQ(SpriteAt(DeckSlot(3) + "/Tank"), Popup_Inven::Tables()->GetTankData(4)->imageStr);
    // An empty place selects nothing.
    ASSERT_TRUE(Tap(DeckSlot(5)));
    EXPECT_FALSE(ActiveAt(kPage + "Info"));

    ASSERT_TRUE(Tap(ListSlot(3)));
    ASSERT_TRUE(Tap(kInfo + "DeckInOut"));
    // An added tank goes to the end. Tank 3 does not return to position 3, where it was before.
    EXPECT_EQ(Deck(0), (std::vector<int>{0, 1, 2, 4, 5, 3}));
    EXPECT_TRUE(ActiveAt(DeckSlot(5) + "/Level"));
    EXPECT_TRUE(ActiveAt(ListSlot(3) + "/DeckIn"));
}

// The parameter tells whether deck 0 is left full with six tanks or cut to five before the page
// opens.
class InvenNotOwnedTest : public InvenTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Deck, InvenNotOwnedTest, ::testing::Values(true, false),
                         [](const auto& param) { return param.param ? "Full" : "OfFive"; });

// Refused whether the deck has room or would ask which tank to replace.
TEST_P(InvenNotOwnedTest, ATankNotOwnedIsRefusedForADeck) {
    const bool fullDeck = GetParam();
    OpenPage([fullDeck] {
        if (!fullDeck) {
            Inven().DelectDeckTank(0, 5);
        }
    });
    // The two cases start from different decks, so the state before the tap is kept and compared
    // instead of a fixed list.
    const std::vector<int> before = Deck(0);
    ASSERT_TRUE(Tap(ListSlot(7)));
    EXPECT_FALSE(page->deckInOut->IsOn());  // it looks grey
    ASSERT_TRUE(Tap(kInfo + "DeckInOut"));
    EXPECT_EQ(Warning(), "You don't own this tank yet.");
    EXPECT_EQ(Deck(0), before);
    // With a full deck the ownership check has to come before the replace mode, or the player
    // would be asked for a place that cannot be filled.
    EXPECT_FALSE(ActiveAt(kPage + "Entry"));
    EXPECT_FALSE(Entry(7).isGain);
}

TEST_F(InvenTest, AnotherDeckTabShowsThatDeckAndStaysShownOnReopening) {
    OpenPage();
    ASSERT_TRUE(Tap(kPage + "Deck/Tabs/Tab1"));
    EXPECT_EQ(page->SelectDeck(), 1);
    EXPECT_EQ(page->DeckLines().size(), 2u);
    for (int position = 0; position < 6; ++position) {
        EXPECT_FALSE(ActiveAt(DeckSlot(position) + "/Level")) << position;
    }
    // The mark belongs to the deck on show: tank 0 is still in deck 0 but carries no mark while
    // deck 1 is shown.
    EXPECT_FALSE(ActiveAt(ListSlot(0) + "/DeckIn"));
    EXPECT_EQ(TextAt(kPage + "Deck/EmptyHint/Text"),
              "This deck is empty. Tap a tank below to add it.");
    EXPECT_TRUE(ActiveAt(kPage + "Deck/EmptyHint")) << "an empty deck says what to do";
    ASSERT_TRUE(Tap(ListSlot(4)));
    ASSERT_TRUE(Tap(kInfo + "DeckInOut"));
    EXPECT_FALSE(ActiveAt(kPage + "Deck/EmptyHint"));
    // Tank 4 is now in both decks at once; adding it to deck 1 takes nothing from deck 0, which
    // keeps its six.
    EXPECT_EQ(Deck(1), (std::vector<int>{4}));
    EXPECT_EQ(Deck(0).size(), 6u);
    EXPECT_TRUE(ActiveAt(ListSlot(4) + "/DeckIn"));
    EXPECT_FALSE(ActiveAt(ListSlot(0) + "/DeckIn"));

    page->ClosePopup(false);
    Frames(1);
    // Reopening gives the same page object, which is why it still knows the shown deck. The
    // selected tank is not kept and goes back to -1, meaning none.
    ASSERT_EQ(Open<Popup_Inven>(E_POPUP::Inven), page);
    EXPECT_EQ(page->SelectDeck(), 1);
    EXPECT_EQ(page->SelectTank(), -1);
    EXPECT_TRUE(ActiveAt(DeckSlot(0) + "/Level"));
    EXPECT_FALSE(ActiveAt(DeckSlot(1) + "/Level"));
    EXPECT_FALSE(ActiveAt(kPage + "Info"));
    // The lines must not pile up when the page opens a second time: 14 kinds still need four.
    EXPECT_EQ(page->TankLines().size(), 4u);
}

}  // namespace
}  // namespace screens_test
