// The stage popup: starting a battle for fuel with a full deck, the reward and enemy lines, the
// deck tabs, and the pooled lines reused from one showing to the next.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ScreensTest.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/TempFolder.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/app/MainController.h"
#include "game/data/DataTable.h"
#include "game/data/E_LocalizeKey.h"
#include "game/data/MonsterData.h"
#include "game/data/StageData.h"
#include "game/data/TableController.h"
#include "game/data/TankBaseData.h"
#include "game/player/BaseData.h"
#include "game/player/InvenData.h"
#include "game/player/SaveData.h"
#include "game/player/UserInfo.h"
#include "game/screens/Popup_Stage.h"
#include "game/screens/StageDeckItem.h"
#include "game/screens/StageDeckItemLine.h"
#include "game/screens/StageMonsterItem.h"
#include "game/screens/StageMonsterItemLine.h"
#include "game/screens/StageRewardItem.h"
#include "game/screens/StageRewardItemLine.h"
#include "game/ui/CommonButton.h"
#include "game/ui/Popup_Warning.h"
#include "game/ui/Utils.h"

namespace screens_test {

// Stands in for the fuel shop where this build has none; a real "Popups/Popup_FuelShop" in
// the game's assets is found first.
class StageTestShopStandIn : public PopupBase {
  public:
    // The template written by StageTest holds a LayoutRect and this component and nothing else, so
    // there are no child widgets to look up here.
    void InitUI() override {}
    // Passes on the fields that all popups share; the class adds none, so the JSON needs no values
    // beyond the type name.
    static void DescribeFields(engine::ComponentFields<StageTestShopStandIn>& fields) {
        DescribePopupFields(fields);
    }
};
// The type name in Popup_FuelShop.json must match this class name, and the fixture's constructor
// calls the matching Register function before a scene can load that template.
MB_REGISTER_COMPONENT(StageTestShopStandIn, &StageTestShopStandIn::DescribeFields);

namespace {

// Dereferences the controller without a check, so call it only once the game has booted: after
// OpenStage() or EnterWorld(), or after Boot() as the reward slot test does.
const DataTable& Tables() {
    return *TableController::instance->dataTable;
}

// Looks at the whole hierarchy, so an object that is switched on under a hidden line counts as
// hidden. Null counts as hidden too, which means a false result alone does not prove that the
// object exists.
bool Shown(const engine::SceneObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

std::string SpriteOf(const engine::Image* image) {
    return image != nullptr && image->GetSprite() != nullptr ? image->GetSprite()->Name()
                                                             : "<none>";
}

class StageTest : public ScreensTest {
  protected:
    // The component type, the folder and the template file are all in place before the folder is
    // added as a resource root, so the shop can be loaded as soon as a test runs short of fuel.
    StageTest() {
        RegisterStageTestShopStandInComponent();
        std::filesystem::create_directories(_extra.Path() / "Popups");
        // Anchors from (0, 0) to (1, 1) stretch the popup over its whole parent. WriteRaw gets the
        // text as it stands, so it has to stay valid JSON across the joined string pieces.
        engine::testing::WriteRaw(
            _extra.Path() / "Popups" / "Popup_FuelShop.json",
            R"({"name": "Popup_FuelShop", "components": [)"
            R"({"type": "LayoutRect", "anchorMin": [0, 0], "anchorMax": [1, 1]},)"
            R"({"type": "StageTestShopStandIn"}]})");
        resources.AddRoot(_extra.Path());  // after the game's own
    }
    // The temporary folder is a member of this class while the engine is inherited. C++ destroys a
    // derived class's members before those of its base, so without the reset the folder would go
    // first.
    ~StageTest() override {
        engine.reset();  // the scene goes while its stand-in's folder is still there
    }

    /// Enters the world with deck 0 holding `tanks` owned kinds and `fuel` fuel, then opens the
    /// popup of stage `stage` (its table row, changed by `changeStage`).
    Popup_Stage* OpenStage(int stage, int tanks = 6, int fuel = 20,
                           const std::function<void(StageData&)>& changeStage = {}) {
        // The deck is filled inside the EnterWorld callback, when the save data exists but the
        // world has not yet been entered. An ASSERT failing in SetDeck leaves that function only,
        // and the test itself carries on.
        EnterWorld([&] { SetDeck(0, tanks); });
        BaseData& base = *SaveData::baseData;
        // SetFuel takes a change and not a new total: going from 50 to 20 passes -30. When the
        // fuel already matches, no call is made.
        if (fuel != base.curFuelValue.value()) {
            EXPECT_TRUE(base.SetFuel(fuel - base.curFuelValue.value(), false));
        }
        EXPECT_EQ(base.curFuelValue.value(), fuel);
        return Reopen(stage, changeStage);
    }

    /// Makes `stage` the current stage and opens the popup again.
    Popup_Stage* Reopen(int stage, const std::function<void(StageData&)>& changeStage = {}) {
        // ASSERT macros need a void function, so the missing row is reported with EXPECT and the
        // null return is written out. Callers check the returned pointer with ASSERT.
        const StageData* row = Tables().dic_StageData.find(stage);
        EXPECT_NE(row, nullptr) << "stage " << stage;
        if (row == nullptr) {
            return nullptr;
        }
        // Changes go to a copy, so the row in the shared table keeps its values for whatever reads
        // it later in the test.
        StageData copy = *row;
        if (changeStage) {
            changeStage(copy);
        }
        // The current stage has to be set before Open, because the popup takes its title, rewards
        // and enemies from it. Several tests rely on a second call returning the very same popup
        // object.
        MainController::instance->curStage = copy;
        auto* popup = Open<Popup_Stage>(E_POPUP::Stage);
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    /// Deck `deck` becomes the first `count` tank kinds of the inventory, each owned.
    static void SetDeck(int deck, int count) {
        // Takes kinds in the order in which tanklist is iterated. The size is tested before a kind
        // is gained, so exactly `count` kinds are gained, and none for 0. Deck number `deck` must
        // already be in decklist, since the result of find() is dereferenced.
        InvenData& inven = *SaveData::invenData;
        std::vector<int> kinds;
        for (const auto& [kind, entry] : inven.tanklist) {
            if (static_cast<int>(kinds.size()) == count) {
                break;
            }
            inven.GainTank(kind);
            kinds.push_back(kind);
        }
        // With fewer kinds in the inventory than asked for, the function stops here and leaves the
        // deck as it was.
        ASSERT_EQ(static_cast<int>(kinds.size()), count) << "too few tank kinds";
        *inven.decklist.find(deck) = kinds;
    }

    // Sends a tap to the button's path on screen instead of calling its handler, so a button that
    // is covered or cannot be reached makes the test fail. A null button gives false.
    bool TapButton(const CommonButton* button) {
        return button != nullptr && Tap(button->GetObject().Path());
    }

    // Searches the whole list of open popups, since the stage popup may lie beneath a warning and
    // would be missed by a look at the top one.
    [[nodiscard]] static bool IsOpen(E_POPUP type) {
        for (const PopupBase* popup : PopupController::instance->GetOpenPopupList()) {
            if (popup->GetPopupType() == type) {
                return true;
            }
        }
        return false;
    }

    // Looks at the top popup alone and gives null for any other kind. The type check is what makes
    // the static_cast valid.
    static Popup_Warning* OpenWarning() {
        PopupBase* top = PopupController::instance->CurPopupOpen();
        return top != nullptr && top->GetPopupType() == E_POPUP::Warning
                   ? static_cast<Popup_Warning*>(top)
                   : nullptr;
    }

  private:
    // Must outlive the engine that reads from it; the destructor sees to that order.
    engine::testing::TempFolder _extra;
};

// ---- starting the battle --------------------------------------------------------------------

struct StartCase {
    // Serves both as the suffix of the test's name and as its printed form, so it must be unique
    // in the suite and made of letters, digits or underscores.
    const char* name;
    // Tanks put in deck 0; six make a full deck.
    int tanks;
    int fuel;
    E_LocalizeKey warning;  // the warning shown; unused when the battle starts
    // Chooses which half of the test runs: the battle loading, or the refusal with its warning.
    bool starts;
};
// GoogleTest finds this function by argument type, so it has to stay in the same namespace as
// StartCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the popup helpers with the parameter, so each case gets a fresh fixture with its own
// engine, save and temporary folder.
class StageStartTest : public StageTest, public ::testing::WithParamInterface<StartCase> {};

// A start costs 5 fuel and needs six tanks. Each case taps the start button once and then follows
// either the way into the battle or the way through the warning.
TEST_P(StageStartTest, StartNeedsAFullDeckAndFuel) {
    const StartCase& c = GetParam();
    Popup_Stage* popup = OpenStage(0, c.tanks, c.fuel);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(TapButton(popup->gameStart));

    if (c.starts) {
        // The fuel is taken at the tap, before the battle scene has loaded. In the case with 5
        // fuel this leaves exactly 0, which shows that the last 5 units are enough.
        EXPECT_EQ(SaveData::baseData->curFuelValue.value(), c.fuel - 5);
        EXPECT_FALSE(IsOpen(E_POPUP::Stage));
        // RunUntil gives a negative number when the condition does not come true in time, so 0 or
        // more means that the scene opened.
        EXPECT_GE(RunUntil([this] { return SceneOpen("MainScene"); }), 0)
            << "the battle did not load";
        EXPECT_EQ(MainController::instance->selectedDeck, 0);
        return;
    }
    // A refusal shows its warning straight after the tap, with no frames run in between.
    Popup_Warning* warning = OpenWarning();
    ASSERT_NE(warning, nullptr) << "no warning on top";
    EXPECT_EQ(warning->msg->GetText(), Tables().GetText(c.warning));
    // Two missing texts would be equal to each other, so the comparison above needs this check to
    // mean anything.
    EXPECT_FALSE(warning->msg->GetText().empty());
    EXPECT_EQ(SaveData::baseData->curFuelValue.value(), c.fuel) << "fuel spent on a refusal";
    // Nothing is tapped here: the warning has to close by itself after some frames.
    ASSERT_GE(RunUntil([] { return OpenWarning() == nullptr; }), 0) << "the warning stayed";
    // Gives the popups that follow the warning two frames to open or close before their state is
    // read.
    Frames(2);
    EXPECT_TRUE(SceneOpen("WorldScene"));
    // One flag drives both expectations below, because exactly one of the stage popup and the fuel
    // shop should be open afterwards.
    const bool lackOfFuel = c.warning == E_LocalizeKey::LackFuel_MoveShop;
    // Short of fuel the stage popup makes way for the fuel shop; short of tanks it stays for
    // another deck.
    EXPECT_EQ(IsOpen(E_POPUP::Stage), !lackOfFuel);
    EXPECT_EQ(IsOpen(E_POPUP::FuelShop), lackOfFuel);
}

// Each refusal has a single cause: five tanks come with ample fuel, and four fuel comes with a
// full deck. The pair of 5 and 4 fuel sits on either side of the price.
INSTANTIATE_TEST_SUITE_P(
    Decks, StageStartTest,
    ::testing::Values(StartCase{"FiveTanks", 5, 20, E_LocalizeKey::LackDeckTank, false},
                      StartCase{"SixTanksFiveFuel", 6, 5, E_LocalizeKey::LackDeckTank, true},
                      StartCase{"SixTanksFourFuel", 6, 4, E_LocalizeKey::LackFuel_MoveShop, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- deck lines -----------------------------------------------------------------------------

TEST_F(StageTest, DeckTabsShowTheChosenDeckAndItIsPlayed) {
    // Six tanks at three to a line give two full lines, the smallest number of lines that the
    // popup shows.
    Popup_Stage* popup = OpenStage(0, 6);
    ASSERT_NE(popup, nullptr);
    // Stage indices count from 0 and titles from 1.
    EXPECT_EQ(TextAt(popup->title->GetObject().Path()), "STAGE 1");

    std::vector<StageDeckItemLine*> lines = popup->DeckLines();
    ASSERT_EQ(lines.size(), 2u);
    // Kept as a copy, so the expected kinds do not depend on later changes to the deck list.
    const std::vector<int> deck0 = *Popup_Stage::Deck(0);
    for (int p = 0; p < 6; ++p) {
        const StageDeckItem* slot =
            lines[static_cast<std::size_t>(p / 3)]->deck[static_cast<std::size_t>(p % 3)];
        // Position p lies on line p / 3 in slot p % 3, so position 4 is the middle slot of the
        // second line. The entry is checked for null first because the next lines read its fields.
        ASSERT_NE(slot->InvenInfo(), nullptr) << "slot " << p;
        EXPECT_EQ(slot->InvenInfo()->tableIndex, deck0[static_cast<std::size_t>(p)]);
        EXPECT_EQ(SpriteOf(slot->tankImg),
                  Tables().GetTankData(deck0[static_cast<std::size_t>(p)])->imageStr);
        EXPECT_TRUE(Shown(slot->goLevel));
        EXPECT_FALSE(Shown(slot->goNone));
        EXPECT_EQ(slot->textLevel->GetText(), std::to_string(slot->InvenInfo()->level));
    }

    // Deck 1 holds seven tanks: a third line with one tank and two hidden slots.
    {
        // The kinds come in the same order as in SetDeck, so the first six are those of deck 0.
        // The seventh goes into the deck without being gained here.
        InvenData& inven = *SaveData::invenData;
        std::vector<int> seven;
        for (const auto& [kind, entry] : inven.tanklist) {
            if (seven.size() < 7) {
                seven.push_back(kind);
            }
        }
        *inven.decklist.find(1) = seven;
    }
    // Taps the toggle itself, so the new lines come from the toggle's own event and not from a
    // direct call.
    ASSERT_TRUE(Tap(popup->deckTab[1]->GetObject().Path()));
    EXPECT_EQ(popup->SelectDeck(), 1);
    // The popup and the main controller each hold the chosen deck. They must agree, because the
    // controller's value is the one that the start test reads once the battle has loaded.
    EXPECT_EQ(MainController::instance->selectedDeck, 1);
    // DeckLines() is read again after each tab change, since `lines` still holds the list of the
    // deck shown before.
    lines = popup->DeckLines();
    // Seven tanks fill 3 + 3 + 1 slots. On a third line the slots without a tank are hidden, while
    // on the first two lines they would show the empty mark.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Shown(&lines[2]->deck[0]->GetObject()));
    EXPECT_FALSE(Shown(&lines[2]->deck[1]->GetObject()));
    EXPECT_FALSE(Shown(&lines[2]->deck[2]->GetObject()));
    // Position 6, the first slot of the third line, belongs to the seventh tank, which has index 6
    // in the deck.
    EXPECT_EQ(lines[2]->deck[0]->InvenInfo()->tableIndex, (*Popup_Stage::Deck(1))[6]);

    // An empty deck: two lines of empty marks.
    SaveData::invenData->decklist.find(2)->clear();
    // The deck was emptied before the tap, because the lines are filled when its tab is chosen.
    ASSERT_TRUE(Tap(popup->deckTab[2]->GetObject().Path()));
    lines = popup->DeckLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const StageDeckItemLine* line : lines) {
        for (const StageDeckItem* slot : line->deck) {
            EXPECT_TRUE(Shown(slot->goNone));
            // The picture component is switched off while the slot object stays active, since the
            // slot still has to show its empty mark.
            EXPECT_FALSE(slot->tankImg->Enabled());
            EXPECT_FALSE(Shown(slot->goLevel));
        }
    }

    // The toggle switched off on the way changed nothing: deck 2 stays shown and played.
    EXPECT_EQ(popup->SelectDeck(), 2);
    EXPECT_EQ(MainController::instance->selectedDeck, 2);
    // Called directly because a tap would switch the toggle on. A call for a toggle that is off
    // must be ignored, or the tab being left would win over the one just chosen.
    popup->OnButtonDown_DeckTab(1);  // deck 1's toggle is off now
    EXPECT_EQ(popup->SelectDeck(), 2);

    // Reopened: the same deck, its tab marks back on the first tab.
    popup->On[0]->SetActive(false);
    popup->ClosePopup(false);
    Frames(1);
    Popup_Stage* again = Reopen(0);
    // The popup object is kept when it closes, so `popup` and the pointers taken from it stay
    // usable after reopening.
    ASSERT_EQ(again, popup);
    EXPECT_EQ(again->SelectDeck(), 2);
    // The first tab's mark was switched off by hand before closing, so finding it on shows that
    // reopening resets the marks. The chosen deck is 2 all the same: marks and choice are separate
    // state.
    EXPECT_TRUE(Shown(again->On[0]));
    EXPECT_FALSE(Shown(again->Off[0]));
}

// ---- reward lines ---------------------------------------------------------------------------

TEST_F(StageTest, RewardLinesMarkTheStarRewardsOfTheBestClear) {
    Popup_Stage* popup = OpenStage(0);
    ASSERT_NE(popup, nullptr);
    // Both star rewards have to be above zero, because the checks below expect gold in slot 0 and
    // gems in slot 1.
    const StageData& stage = *Tables().dic_StageData.find(0);
    ASSERT_GT(stage.rewardGold_star1, 0);
    ASSERT_GT(stage.rewardGem_star2, 0);

    // Flattens the lines into one list, so that slot p has list index p. It asks the popup for its
    // lines at each call, and so can be used again after reopening.
    const auto slots = [&] {
        std::vector<StageRewardItem*> all;
        for (StageRewardItemLine* line : popup->RewardLines()) {
            all.insert(all.end(), line->reward.begin(), line->reward.end());
        }
        return all;
    };
    std::vector<StageRewardItem*> shown = slots();
    ASSERT_EQ(shown.size(), 6u);
    // The expected list comes from the table row alone; its length decides which slots should
    // carry the empty mark.
    const std::vector<RewardItem> items =
        CustomUtils::Utils::GetRewardItemList(stage, false, -1, -1);
    ASSERT_LT(items.size(), 6u) << "the case needs an empty slot";
    // The first stage: the star rewards gold, gems and pieces, then the clear rewards.
    EXPECT_EQ(shown[0]->text_count->GetText(), std::to_string(stage.rewardGold_star1));
    EXPECT_EQ(SpriteOf(shown[0]->rewardImg), "common_icon_gold");
    EXPECT_EQ(shown[1]->text_count->GetText(), std::to_string(stage.rewardGem_star2));
    EXPECT_EQ(SpriteOf(shown[1]->rewardImg), "common_icon_gem");
    for (std::size_t p = 0; p < 6; ++p) {
        EXPECT_EQ(shown[p]->ListIndex(), static_cast<int>(p));
        EXPECT_FALSE(Shown(shown[p]->goComplete)) << "never cleared, slot " << p;
        // Rewards fill the slots from the front, and each slot from items.size() up to 5 has the
        // empty mark.
        EXPECT_EQ(Shown(shown[p]->goNone), p >= items.size()) << "slot " << p;
    }
    // Indexing with items.size() stays in range because the list was asserted to be shorter than
    // six.
    EXPECT_TRUE(shown[items.size()]->text_count->GetText().empty());

    // Stores two stars for stage 0. The popup is then closed and opened again, as its reward slots
    // are filled on opening.
    MainController::instance->userInfo()->SaveStageClearInfo(0, 2);
    popup->ClosePopup(false);
    Frames(1);
    ASSERT_EQ(Reopen(0), popup);
    shown = slots();
    ASSERT_EQ(shown.size(), 6u);
    for (std::size_t p = 0; p < items.size(); ++p) {
        // starIndex counts from 0, so two stars earn the rewards with index 0 and 1. The third
        // star's reward (2) and plain clear rewards (-1) stay unmarked.
        const bool earned = items[p].starIndex == 0 || items[p].starIndex == 1;
        EXPECT_EQ(Shown(shown[p]->goComplete), earned) << "after two stars, slot " << p;
    }
    // The loop would also pass if no item had a star index of 0 or 1; these two lines make sure
    // that marks really appeared.
    EXPECT_TRUE(Shown(shown[0]->goComplete));
    EXPECT_TRUE(Shown(shown[1]->goComplete));
}

struct RewardCase {
    const char* name;
    // Given as type, tank kind, amount, upper amount and star index. An amount of 1 with an upper
    // amount of 3 reads "1~3", while 2 with 2 reads "2". Star index -1 marks a reward that is not
    // tied to a star.
    RewardItem item;
    // The stars reached, with -1 used where the case has none.
    int star;
    // Chooses the icon box for the result view, which has its own sizes for tanks and for other
    // items.
    bool isResult;
    std::string text;
    std::string sprite;  // "<tank>": the sprite of the tank's row
    float size;          // the icon's longest side as shown
    // True when the reward has a star index and `star` is above it: index 0 with one star is
    // complete, index 1 with one star is not.
    bool complete;
    int stars;  // badge stars shown; 0: no badge
};
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

// Needs the base fixture's Boot() only; these cases build one slot and never open the popup.
class StageRewardSlotTest : public StageTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(StageRewardSlotTest, ShowsTheRewardsKindAmountAndStars) {
    const RewardCase& c = GetParam();
    Boot();
    // The slot is made straight from its template, so its own Init can be tested without a stage,
    // a deck or the popup's layout.
    auto base = engine::ObjectTemplate::Load("Templates/StageRewardItem");
    ASSERT_NE(base, nullptr);
    engine::SceneObject* object = base->Instantiate();
    ASSERT_NE(object, nullptr);
    auto* slot = object->GetComponent<StageRewardItem>();
    ASSERT_NE(slot, nullptr);
    // The star loop below indexes 0 to 2, so the template must supply exactly three stars.
    ASSERT_EQ(slot->goStar.size(), 3u);

    // First a three-star reward, then the case: nothing of the first may stay.
    slot->Init(0, RewardItem{ConstValue::ITEM_TYPE::FUEL, -1, 9, 9, 2}, 3, false);
    // A different list index from the first call shows that the index is replaced as well.
    slot->Init(4, c.item, c.star, c.isResult);
    EXPECT_EQ(slot->ListIndex(), 4);
    EXPECT_EQ(slot->text_count->GetText(), c.text);
    std::string sprite = c.sprite;
    // The tank's sprite name is looked up now because the case values are built before any test
    // has booted the game, when there are no tables to read.
    if (sprite == "<tank>") {
        sprite = Tables().GetTankData(c.item.tankType)->imageStr;
    }
    EXPECT_EQ(SpriteOf(slot->rewardImg), sprite);
    EXPECT_TRUE(slot->rewardImg->Enabled());
    EXPECT_FALSE(slot->goNone->ActiveSelf());
    // The size on screen is the rectangle's longer side times the scale. A picture of 200 by 100
    // at scale 0.5 would show as 100, whichever side is the longer.
    const engine::Vec2 native = engine::LayoutRect::Of(slot->rewardImg->GetObject())->Size();
    EXPECT_FLOAT_EQ(std::max(native.x, native.y) * slot->rewardImg->GetTransform().LocalScale().x,
                    c.size);
    // Equal scales on both axes keep the picture's proportions.
    EXPECT_FLOAT_EQ(slot->rewardImg->GetTransform().LocalScale().y,
                    slot->rewardImg->GetTransform().LocalScale().x);
    EXPECT_EQ(slot->goComplete->ActiveSelf(), c.complete);
    EXPECT_EQ(slot->goStarReward->ActiveSelf(), c.stars > 0);
    // Stars light up from the first one: a badge of 2 has stars 0 and 1 on and star 2 off. Without
    // a badge the single stars do not matter, as their parent is off.
    if (c.stars > 0) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(slot->goStar[static_cast<std::size_t>(i)]->ActiveSelf(), i < c.stars)
                << "star " << i;
        }
    }

    // An empty optional must undo everything that the case has just shown: picture, amount,
    // complete mark and badge. The slot object itself goes on to show the empty mark.
    slot->Init(5, std::nullopt, c.star, c.isResult);
    EXPECT_TRUE(slot->goNone->ActiveSelf());
    EXPECT_FALSE(slot->rewardImg->Enabled());
    EXPECT_TRUE(slot->text_count->GetText().empty());
    EXPECT_FALSE(slot->goComplete->ActiveSelf());
    EXPECT_FALSE(slot->goStarReward->ActiveSelf());
}

using IT = ConstValue::ITEM_TYPE;
// The pairs differ in one thing at a time: 12345 is shortened to "12k" while 2000 is written out,
// and the same tank reward appears in the normal and the result box. Piece icons count from 1, so
// tank kind 2 uses the "tank3" picture.
INSTANTIATE_TEST_SUITE_P(Kinds, StageRewardSlotTest,
                         ::testing::Values(RewardCase{"GoldShortened",
                                                      {IT::GOLD, -1, 12345, 0, -1},
                                                      -1,
                                                      false,
                                                      "12k",
                                                      "common_icon_gold",
                                                      StageRewardItem::kIconBox,
                                                      false,
                                                      0},
                                           RewardCase{"FirstStarGoldEarned",
                                                      {IT::GOLD, -1, 2000, 0, 0},
                                                      1,
                                                      false,
                                                      "2000",
                                                      "common_icon_gold",
                                                      StageRewardItem::kIconBox,
                                                      true,
                                                      1},
                                           RewardCase{"SecondStarGemsNotYet",
                                                      {IT::REDJAM, -1, 10, 0, 1},
                                                      1,
                                                      false,
                                                      "10",
                                                      "common_icon_gem",
                                                      StageRewardItem::kIconBox,
                                                      false,
                                                      2},
                                           RewardCase{"PieceRange",
                                                      {IT::PIECE, 2, 1, 3, 2},
                                                      2,
                                                      false,
                                                      "1~3",
                                                      "common_icon_piece_tank3",
                                                      StageRewardItem::kIconBox,
                                                      false,
                                                      3},
                                           RewardCase{"PieceSingle",
                                                      {IT::PIECE, 0, 2, 2, -1},
                                                      3,
                                                      true,
                                                      "2",
                                                      "common_icon_piece_tank1",
                                                      StageRewardItem::kResultIconBox,
                                                      false,
                                                      0},
                                           RewardCase{"FuelInResult",
                                                      {IT::FUEL, -1, 5, 5, -1},
                                                      -1,
                                                      true,
                                                      "5",
                                                      "common_icon_oil",
                                                      StageRewardItem::kResultIconBox,
                                                      false,
                                                      0},
                                           RewardCase{"TankThirdStarEarned",
                                                      {IT::TANK, 1, 1, 0, 2},
                                                      3,
                                                      false,
                                                      "1",
                                                      "<tank>",
                                                      StageRewardItem::kTankBox,
                                                      true,
                                                      3},
                                           RewardCase{"TankInResult",
                                                      {IT::TANK, 1, 1, 0, 2},
                                                      3,
                                                      true,
                                                      "1",
                                                      "<tank>",
                                                      StageRewardItem::kResultTankBox,
                                                      true,
                                                      3}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- enemy lines ----------------------------------------------------------------------------

std::vector<std::int16_t> FirstMonsters(int count) {
    // Takes the first `count` kinds in table order, converted to the 16-bit type of appearEnemy. A
    // table with fewer rows gives a shorter list, which the enemy line test catches by comparing
    // sizes.
    std::vector<std::int16_t> kinds;
    for (const auto& [index, row] : Tables().dic_MonsterData) {
        if (static_cast<int>(kinds.size()) < count) {
            kinds.push_back(static_cast<std::int16_t>(index));
        }
    }
    return kinds;
}

struct EnemyCase {
    const char* name;
    int kinds;
    // Lines expected at three slots each, with two as the least: 4 kinds still take 2 lines, and 7
    // kinds take 3.
    int lines;
    std::vector<bool> shown;   // per position of the lines
    std::vector<bool> marked;  // empty mark per position (for shown slots)
};
void PrintTo(const EnemyCase& c, std::ostream* os) {
    *os << c.name;
}

class StageEnemyTest : public StageTest, public ::testing::WithParamInterface<EnemyCase> {};

TEST_P(StageEnemyTest, EnemyLinesFitTheStagesKinds) {
    const EnemyCase& c = GetParam();
    // The enemy list is replaced in the copy of stage 0, so the number of kinds does not depend on
    // what the table gives that stage.
    Popup_Stage* popup =
        OpenStage(0, 6, 20, [&](StageData& s) { s.appearEnemy = FirstMonsters(c.kinds); });
    ASSERT_NE(popup, nullptr);
    // Confirms that the changed copy is what the popup reads and that the table had enough kinds
    // to fill it.
    ASSERT_EQ(Popup_Stage::CurStage()->appearEnemy.size(), static_cast<std::size_t>(c.kinds));
    const std::vector<StageMonsterItemLine*> lines = popup->MonsterLines();
    ASSERT_EQ(static_cast<int>(lines.size()), c.lines);
    for (std::size_t p = 0; p < c.shown.size(); ++p) {
        const StageMonsterItem* slot = lines[p / 3]->monster[p % 3];
        EXPECT_EQ(Shown(&slot->GetObject()), c.shown[p]) << "position " << p;
        // Marks and pictures are checked for visible slots only; what a hidden slot holds makes no
        // difference to the player.
        if (c.shown[p]) {
            EXPECT_EQ(Shown(slot->goNone), c.marked[p]) << "position " << p;
            // Both pictures go off together when the slot is empty, so neither the enemy nor its
            // type icon from an earlier showing can remain.
            EXPECT_EQ(slot->monsterImg->Enabled(), !c.marked[p]) << "position " << p;
            EXPECT_EQ(slot->monsterTypeImg->Enabled(), !c.marked[p]) << "position " << p;
        }
    }
}

// Seven kinds leave positions 7 and 8 on a third line, where they are hidden. Four kinds leave
// positions 4 and 5 on the second line, where they stay visible with the empty mark.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StageEnemyTest,
    ::testing::Values(
        EnemyCase{"Seven", 7, 3, {1, 1, 1, 1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        EnemyCase{"Four", 4, 2, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(StageTest, EnemySlotsShowTheFrontPictureAndWhetherItFlies) {
    Popup_Stage* popup = OpenStage(2);
    ASSERT_NE(popup, nullptr);
    const StageData& stage = *Popup_Stage::CurStage();
    // at() throws when there is no line, which fails the test instead of reading past the end.
    const StageMonsterItemLine* line = popup->MonsterLines().at(0);
    // Bounded by the stage's enemies as well as by the three slots of the first line, so a short
    // list is not overrun.
    for (std::size_t p = 0; p < stage.appearEnemy.size() && p < 3; ++p) {
        const MonsterData& enemy = *Tables().GetEnemies(stage.appearEnemy[p]);
        // The picture's name is built from the monster's Name field, so renaming a monster in the
        // table also needs a sprite of the new name.
        EXPECT_EQ(SpriteOf(line->monster[p]->monsterImg), "enemy_" + enemy.Name + "_front_1");
        EXPECT_EQ(SpriteOf(line->monster[p]->monsterTypeImg),
                  enemy.bFlying ? "common_icon_air" : "common_icon_ground");
    }
}

// ---- pooled lines ---------------------------------------------------------------------------

TEST_F(StageTest, LinesAreReusedWhenThePopupOpensForAnotherStage) {
    Popup_Stage* popup =
        OpenStage(0, 6, 20, [](StageData& s) { s.appearEnemy = FirstMonsters(7); });
    ASSERT_NE(popup, nullptr);
    // These vectors hold the line pointers of the first showing. Comparing addresses later tells a
    // reused line from a new one.
    const std::vector<StageMonsterItemLine*> first = popup->MonsterLines();
    const std::vector<StageRewardItemLine*> rewards = popup->RewardLines();
    const std::vector<StageDeckItemLine*> decks = popup->DeckLines();
    ASSERT_EQ(first.size(), 3u);
    // Counts every child, active or not, so a line created during the second showing would raise
    // the number.
    const std::size_t madeLines = popup->tsMonster->ChildCount();
    popup->ClosePopup(false);
    Frames(1);

    // Going from 7 kinds to 4 drops from three lines to two, which leaves one line over for the
    // pool.
    ASSERT_EQ(Reopen(1, [](StageData& s) { s.appearEnemy = FirstMonsters(4); }), popup);
    EXPECT_EQ(TextAt(popup->title->GetObject().Path()), "STAGE 2");
    const std::vector<StageMonsterItemLine*> second = popup->MonsterLines();
    ASSERT_EQ(second.size(), 2u);
    // The two lines in use are two of the first showing's; the third waits, switched off.
    for (std::size_t i = 0; i < second.size(); ++i) {
        EXPECT_NE(std::find(first.begin(), first.end(), second[i]), first.end());
        // A reused line has to be numbered anew for its present place, whatever index it had
        // before.
        EXPECT_EQ(second[i]->LineIndex(), static_cast<int>(i));
    }
    EXPECT_EQ(popup->tsMonster->ChildCount(), madeLines) << "a line was made anew";
    // ActiveSelf is read for each child, so a spare line that had been left switched on would be
    // counted here.
    int active = 0;
    for (std::size_t i = 0; i < popup->tsMonster->ChildCount(); ++i) {
        active += popup->tsMonster->GetChild(i)->GetObject().ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(active, 2);
    // Both stages are expected to need the same number of reward lines, so each of the second
    // showing's lines must be one of the first's.
    EXPECT_EQ(popup->RewardLines().size(), rewards.size());
    for (StageRewardItemLine* line : popup->RewardLines()) {
        EXPECT_NE(std::find(rewards.begin(), rewards.end(), line), rewards.end());
    }
    for (StageDeckItemLine* line : popup->DeckLines()) {
        EXPECT_NE(std::find(decks.begin(), decks.end(), line), decks.end());
    }
}

}  // namespace
}  // namespace screens_test
