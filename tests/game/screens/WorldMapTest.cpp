// The world screen as the player meets it: stage buttons open and locked by progress, the map
// opened at the player's page, page heights and layouts, the wallet, level and chapter texts,
// the bottom bar and side buttons asking for their popups, and the first arrival's offers.
// The popups are stand-ins that note what happens to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScreensTest.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "game/app/MainController.h"
#include "game/app/SceneController.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/BaseData.h"
#include "game/player/PlayerPrefsData.h"
#include "game/player/SaveData.h"
#include "game/player/UserInfo.h"
#include "game/player/ePlayerPrefsData.h"
#include "game/screens/WorldMapButton.h"
#include "game/screens/WorldMapController.h"
#include "game/screens/WorldMapItem.h"
#include "game/screens/WorldUIController.h"
#include "game/ui/PopupBase.h"
#include "game/ui/RecycleScroll.h"
#include "game/ui/Utils.h"

namespace screens_test {

/// The stand-in of every popup the world screen opens: notes "<kind>.open" and
/// "<kind>.close"; as the guide does, it offers a due daily gift when it closes after the
/// app's first arrival in the world.
class WorldTestPopup : public PopupBase {
  public:
    // Static because the engine creates the popups from templates and a test has no chance to hand
    // each one a list. While it is null nothing is noted.
    static inline std::vector<std::string>* journal = nullptr;

    // These popups carry no widgets that the tests read, so there is nothing to set up.
    void InitUI() override {}
    // The base class opens the popup first, so an entry in the journal means that the opening has
    // already gone through.
    void OpenPopup() override {
        PopupBase::OpenPopup();
        Note("open");
    }
    // The base close and its note come before any gift is offered, so the journal reads
    // "Tutorial.close" and then "DailyReward.open". The flag is cleared before the gift's time is
    // checked, so a second close offers nothing.
    void ClosePopup(bool bEscape) override {
        PopupBase::ClosePopup(bEscape);
        Note("close");
        SceneController* scenes = SceneController::Instance();
        if (GetPopupType() == E_POPUP::Tutorial && scenes->isStartGameToWorld) {
            scenes->isStartGameToWorld = false;
            if (SaveData::baseData->dailyGiftNextTime < engine::Clock::Now() &&
                PopupController::instance->worldUI) {
                // Goes through the same handler as the gift button, so the offer takes the normal
                // way of opening the popup.
                PopupController::instance->worldUI->OnButtonDown_DailyGift();
            }
        }
    }

  private:
    // Builds entries such as "Stage.open" from the popup's type, which lets a single class serve
    // for every kind.
    void Note(const char* what) {
        if (journal != nullptr) {
            journal->push_back(std::string(NameOf(GetPopupType())) + "." + what);
        }
    }
};
// The fixture's constructor calls the Register function for this type before a test enters the
// world.
MB_REGISTER_COMPONENT(WorldTestPopup);

namespace {

using Journal = std::vector<std::string>;
// The folder comes from a macro set by the build, so the tests do not depend on the directory they
// are run from.
const std::filesystem::path kFixtures =
    std::filesystem::path(MB_TEST_FIXTURES_DIR) / "game/screens/WorldMapFixtures";
// A plain C string, so it has to be wrapped in std::string before a name can be appended with +.
constexpr const char* kUI = "PopupCanvas/WorldUI/";

class WorldMapTest : public ScreensTest {
  protected:
    // The list of roots is completed before the base class is built, which is why WithFixtures is
    // static and touches no member.
    explicit WorldMapTest(std::vector<std::filesystem::path> extra = {})
        : ScreensTest(WithFixtures(std::move(extra))) {
        RegisterWorldTestPopupComponent();
        WorldTestPopup::journal = &journal;
    }
    // The engine goes first so that popups closing on the way down still have a list to write to.
    // Then the static pointer is cleared, because it would otherwise outlive the list of this
    // test.
    ~WorldMapTest() override {
        engine.reset();
        WorldTestPopup::journal = nullptr;
    }

    /// Enters the world as a returning player with no gift due, after `setup`.
    void Enter(const std::function<void()>& setup = {}) {
        // A seen guide and a gift due no earlier than midnight keep both first-arrival popups
        // away. `setup` runs last, so a test can override either of them.
        EnterWorld([&] {
            PlayerPrefsData::SetIntData(ePlayerPrefsData::Tutorial, 1);
            SaveData::baseData->dailyGiftNextTime = engine::Clock::NextMidnight();
            if (setup) {
                setup();
            }
        });
        Frames(2);
        // Drops whatever was noted on arrival, so a test sees only what its own actions caused.
        journal.clear();
    }
    // Stages count from 0 here, so Clear(25, 2) gives two stars to the stage shown as number 26.
    static void Clear(int stage, int stars) {
        MainController::instance->userInfo()->SaveStageClearInfo(stage, stars);
    }
    // Valid only while the world scene is open, since WorldMapController::instance is null during
    // a battle.
    [[nodiscard]] static CustomUI::RecycleScroll& List() {
        return *WorldMapController::instance->scroll();
    }
    /// The live page showing `page`, or nullptr.
    [[nodiscard]] static WorldMapItem* Page(int page) {
        // The list reuses a few cells for its pages, so a page far from the view has no cell and
        // gives null. A returned cell may show another page after the map has moved.
        for (auto* cell : List().ActiveCellList()) {
            if (cell->indexOfData() == page) {
                return static_cast<WorldMapItem*>(cell);
            }
        }
        return nullptr;
    }
    [[nodiscard]] static WorldUIController& UI() {
        return *PopupController::instance->worldUI.Get();
    }
    // Kinds come in the order of the open list, so comparing the whole vector checks both which
    // popups are open and how many.
    [[nodiscard]] static std::vector<E_POPUP> OpenKinds() {
        std::vector<E_POPUP> kinds;
        for (const PopupBase* popup : PopupController::instance->GetOpenPopupList()) {
            kinds.push_back(popup->GetPopupType());
        }
        return kinds;
    }
    // Asks again after each close, so a popup that opens because another one closed is closed as
    // well.
    static void CloseAll() {
        while (PopupController::instance->IsPopupOpen()) {
            PopupController::instance->CurPopupOpen()->ClosePopup(false);
        }
    }

  private:
    /// `extra`, then the world map fixtures.
    static std::vector<std::filesystem::path> WithFixtures(
        std::vector<std::filesystem::path> extra) {
        // The common fixtures go last in the list, behind any folder that a derived fixture passes
        // in.
        extra.push_back(kFixtures);
        return extra;
    }
};

struct ButtonLook {
    // Whether the button would react to a tap, as the button itself reports it.
    bool enabled;
    std::string sprite;
    // The number written on the button, empty while the stage is locked.
    std::string number;
    bool lock;
    // Whether the star frames show, which the cases expect for cleared stages only.
    bool frames;
    int stars;
};

// Reads the button through its named children, so those names in the template are part of what is
// tested. Each child must exist, as the results of Find are used without a check.
ButtonLook LookOf(WorldMapButton& button) {
    engine::Transform& t = button.GetTransform();
    ButtonLook look;
    look.enabled = button.IsEnableStage();
    look.sprite = button.GetComponent<engine::Image>()->GetSprite()->Name();
    look.number = t.Find("StageNum")->GetObject().GetComponent<engine::Text>()->GetText();
    look.lock = t.Find("LockImg")->GetObject().ActiveSelf();
    // The first star's frame is read to tell whether the frames are on.
    look.frames = t.Find("Achievement/Star_1")->GetObject().ActiveSelf();
    look.stars = 0;
    for (int k = 1; k <= 3; ++k) {
        // ActiveSelf() adds 0 or 1, so the sum over the three stars is the number lit.
        look.stars +=
            t.Find("Achievement/Star_" + std::to_string(k) + "/star")->GetObject().ActiveSelf();
    }
    return look;
}

struct ProgressCase {
    const char* name;
    // Applied in the order given, before the world is entered.
    std::vector<std::pair<int, int>> clears;  // stage, stars
    // Pairs a button's index on page 1 with its expected look. Page 0 is the base, so button k of
    // page 1 is stage index k.
    std::vector<std::pair<int, ButtonLook>> buttons;
};

class WorldMapProgressTest : public WorldMapTest,
                             public ::testing::WithParamInterface<ProgressCase> {};

// Each case stores its clears, enters the world and compares the chosen buttons field by field,
// with the button's index in the trace.
TEST_P(WorldMapProgressTest, StageButtonsOpenEveryClearedStageAndTheNextOne) {
    Enter([] {
        for (const auto& [stage, stars] : GetParam().clears) {
            Clear(stage, stars);
        }
    });
    // Page 1 must be live on arrival, which holds for these cases because the next stage lies on
    // it.
    WorldMapItem* page = Page(1);
    ASSERT_NE(page, nullptr);
    for (const auto& [button, want] : GetParam().buttons) {
        SCOPED_TRACE("button " + std::to_string(button));
        const ButtonLook look = LookOf(*page->stageButtons()[static_cast<std::size_t>(button)]);
        EXPECT_EQ(look.enabled, want.enabled);
        EXPECT_EQ(look.sprite, want.sprite);
        EXPECT_EQ(look.number, want.number);
        EXPECT_EQ(look.lock, want.lock);
        EXPECT_EQ(look.frames, want.frames);
        EXPECT_EQ(look.stars, want.stars);
    }
}

const std::string kBlue = "common_button_blue_circle2";
const std::string kGray = "common_button_gray_circle";

// Each case checks the edge of the progress. With stages 0 to 7 cleared, button 8 is open with no
// star frames and button 9 is locked; after stage 0 alone the same step falls between buttons 1
// and 2.
INSTANTIATE_TEST_SUITE_P(
    Progress, WorldMapProgressTest,
    ::testing::Values(ProgressCase{"NothingCleared",
                                   {},
                                   {{0, {true, kBlue, "1", false, false, 0}},
                                    {1, {false, kGray, "", true, false, 0}}}},
                      ProgressCase{"SevenCleared",
                                   {{0, 3}, {1, 3}, {2, 3}, {3, 2}, {4, 3}, {5, 3}, {6, 1}, {7, 3}},
                                   {{7, {true, kBlue, "8", false, true, 3}},
                                    {3, {true, kBlue, "4", false, true, 2}},
                                    {6, {true, kBlue, "7", false, true, 1}},
                                    {8, {true, kBlue, "9", false, false, 0}},
                                    {9, {false, kGray, "", true, false, 0}}}},
                      ProgressCase{"OnlyTheFirstStageCleared",
                                   {{0, 1}},
                                   {{0, {true, kBlue, "1", false, true, 1}},
                                    {1, {true, kBlue, "2", false, false, 0}},
                                    {2, {false, kGray, "", true, false, 0}}}}),
    [](const ::testing::TestParamInfo<ProgressCase>& param) { return param.param.name; });

// With nothing cleared, stage 0 is open and stage 1 is locked. The locked one is tapped first,
// while no current stage is set, so a wrong reaction would show in both the journal and curStage.
TEST_F(WorldMapTest, AnOpenStageButtonOpensTheStagePopupAndALockedOneDoesNothing) {
    Enter();
    const std::string buttons = "UICanvas/Scroll/Viewport/Page1/StageButtonGroupPattern0/";
    ASSERT_TRUE(Tap(buttons + "Slot1/StageButton1"));
    EXPECT_EQ(journal, Journal{});
    EXPECT_FALSE(MainController::instance->curStage.has_value());
    ASSERT_TRUE(Tap(buttons + "Slot0/StageButton0"));
    EXPECT_EQ(journal, (Journal{"Stage.open"}));
    ASSERT_TRUE(MainController::instance->curStage.has_value());
    // The tap has to store the stage as well as open the popup, because the stage popup reads
    // curStage.
    EXPECT_EQ(MainController::instance->curStage->stageIndex, 0);
}

// One clear of stage 25 is enough to make 26 the next stage; the stages below it need no record of
// their own.
TEST_F(WorldMapTest, TheMapOpensWithTheNextStageInTheMiddleOfItsView) {
    Enter([] { Clear(25, 2); });
    // Pages hold 20 stages, so page 2 starts at index 20 and its button 5 is stage 25, shown as
    // "26".
    WorldMapItem* page = Page(2);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(LookOf(*page->stageButtons()[5]).number, "26");
    EXPECT_EQ(LookOf(*page->stageButtons()[6]).number, "27");
    EXPECT_FALSE(LookOf(*page->stageButtons()[7]).enabled);
    // Stage 27 (index 26) is the one to play: its button sits in the middle of the map's view.
    const engine::LayoutRect* view =
        engine::LayoutRect::Of(*engine::InputDriver::FindByPath("UICanvas/Scroll"));
    const engine::LayoutRect* next = engine::LayoutRect::Of(page->stageButtons()[6]->GetObject());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(next, nullptr);
    // Both centres are compared in world space, since the button and the view have different
    // parents and their local positions cannot be compared.
    EXPECT_NEAR(next->WorldCentre().y, view->WorldCentre().y, 0.01f);
}

TEST_F(WorldMapTest, EndPagesTakeTheirPicturesHeightAndStagePagesAreTaller) {
    Enter();
    // Five pages in all: the base, three pages for the 60 stages, and the last one. The two end
    // pages are 1920 high and the stage pages 2560.
    EXPECT_EQ(List().CellViewSizeArray(), (std::vector<float>{1920, 2560, 2560, 2560, 1920}));
    ASSERT_NE(Page(1), nullptr);
    EXPECT_EQ(Page(1)->originViewSize(), (engine::Vec2{1080, 2560}));
    // Page 0 is not sure to have a cell after arrival, so the list jumps there before the page is
    // looked up.
    List().JumpToIndex(0, CustomUI::RecycleScroll::ListPositionEnum::First);
    WorldMapItem* base = Page(0);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->originViewSize(), (engine::Vec2{1080, 1920}));
    EXPECT_FALSE(base->endCloud()->ActiveSelf()) << "the cloud closes the last page only";
    for (auto* group : base->stageButtonPattern) {
        EXPECT_FALSE(group->ActiveSelf()) << "no stages on the base";
    }

    // Aligned to the end of the list, since nothing lies beyond page 4.
    List().JumpToIndex(4, CustomUI::RecycleScroll::ListPositionEnum::Last);
    WorldMapItem* sky = Page(4);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->originViewSize(), (engine::Vec2{1080, 1920}));
    ASSERT_TRUE(sky->endCloud()->ActiveSelf());
    // The page is 1920 high and measured from its middle, so its bottom edge is at -960 and the
    // cloud belongs 310 above that, at -650.
    EXPECT_FLOAT_EQ(sky->endCloud()->GetTransform().LocalPosition().y, 310 - 960)
        << "the cloud sits on the page's bottom edge";
}

class WorldMapLongTest : public WorldMapTest {
  protected:
    // Puts the Long folder ahead of the common fixtures. The test needs pages up to 6, beyond the
    // five of the ordinary map.
    WorldMapLongTest() : WorldMapTest({kFixtures / "Long"}) {}
};

// The layout for page p is (p - 1) % 5: page 1 takes layout 0, page 5 takes layout 4, and page 6
// starts again at 0.
TEST_F(WorldMapLongTest, PagesTakeTheFiveLayoutsInTurn) {
    Enter();
    WorldMapItem* page = Page(1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->stageButtonPattern.size(), 5u);
    for (const auto& [p, group] :
         std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {5, 4}, {6, 0}}) {
        SCOPED_TRACE("page " + std::to_string(p));
        // One cell is given each page number in turn, as happens when the list reuses it, so
        // leftovers of the previous layout would show.
        page->SetIndexAndUpdateData(p, false);
        for (int g = 0; g < 5; ++g) {
            EXPECT_EQ(page->stageButtonPattern[static_cast<std::size_t>(g)]->ActiveSelf(),
                      g == group)
                << g;
        }
        engine::Transform& shown =
            page->stageButtonPattern[static_cast<std::size_t>(group)]->GetTransform();
        // The cell owns one set of 20 buttons and moves them into the layout shown. Button j must
        // sit in slot j, or a stage would appear in another's place.
        for (std::size_t j = 0; j < 20; ++j) {
            EXPECT_EQ(page->stageButtons()[j]->GetTransform().Parent(), shown.GetChild(j)) << j;
        }
        EXPECT_EQ(page->stagePage(), p);
    }
}

TEST_F(WorldMapTest, AfterTheFirstClearTheTopStageReadsOne) {
    // The text counts stages from 1, so clearing index 0 must read 1 and not 0 or 2.
    Enter([] { Clear(0, 1); });
    EXPECT_EQ(TextAt(std::string(kUI) + "SubUI/PlayerInfo/TopStage"), "Top Stage : 1 / 60");
}

TEST_F(WorldMapTest, LevelAndChapterTextsShowTheProgress) {
    // Index 45 is the 46th stage. At 20 stages to a chapter it falls in the third, which covers 40
    // to 59.
    Enter([] { Clear(45, 3); });
    EXPECT_EQ(TextAt(std::string(kUI) + "SubUI/PlayerInfo/TopStage"), "Top Stage : 46 / 60");
    EXPECT_EQ(TextAt(std::string(kUI) + "SubUI/PlayerInfo/StageName"), "3. Lava Fortress");
    EXPECT_EQ(TextAt(std::string(kUI) + "SubUI/PlayerInfo/LevelBadge/Level"), "1");
}

TEST_F(WorldMapTest, WalletTextsFollowTheWalletWhileShown) {
    Enter();
    BaseData& wallet = *SaveData::baseData;
    const std::string top = std::string(kUI) + "TopBar/";
    EXPECT_EQ(TextAt(top + "Fuel/CurFuel"), "50 / 50");
    EXPECT_FALSE(ActiveAt(top + "Fuel/ChargeTime")) << "no countdown at full fuel";
    // SetGold takes a change, so the current amount is subtracted to arrive at the wanted total.
    ASSERT_TRUE(wallet.SetGold(1234567 - wallet.curGold));
    // Read with no frame in between: the text is updated by the wallet's notification and not by a
    // periodic refresh.
    EXPECT_EQ(TextAt(top + "Gold/CurGold"), "1,234,567");
    ASSERT_TRUE(wallet.SetGem(1000 - wallet.curGem));
    EXPECT_EQ(TextAt(top + "Gem/CurGem"), "1,000");
    ASSERT_TRUE(wallet.SetFuel(-5, false));
    // Starts the charging clock at the present moment, so the countdown has time left to show.
    wallet.SetFuelLastChargeTime(engine::Clock::Now(), true);
    EXPECT_EQ(TextAt(top + "Fuel/CurFuel"), "45 / 50");
    EXPECT_TRUE(ActiveAt(top + "Fuel/ChargeTime"));

    // Switched off, the interface stops listening; switched on, it catches up.
    const std::size_t listeners = wallet.curGoldValue.onNotify().Count();
    UI().GetObject().SetActive(false);
    EXPECT_EQ(wallet.curGoldValue.onNotify().Count(), listeners - 1);
    // Changed while nobody listens: 1,234,567 less 567 is 1,234,000, which the text can show only
    // if the interface reads the wallet again when it is switched on.
    ASSERT_TRUE(wallet.SetGold(-567));
    UI().GetObject().SetActive(true);
    EXPECT_EQ(wallet.curGoldValue.onNotify().Count(), listeners);
    EXPECT_EQ(TextAt(top + "Gold/CurGold"), "1,234,000");
}

TEST_F(WorldMapTest, SideButtonsAskForTheirPopups) {
    struct Case {
        const char* button;
        Journal want;
    };
    Enter();
    // The leaderboard button is expected to take the tap and open nothing, hence its empty
    // journal.
    for (const Case& c : {Case{"SubUI/SettingButton", {"Option.open"}},
                          Case{"SubUI/GuideButton", {"Tutorial.open"}},
                          Case{"SubUI/DailyGiftButton", {"DailyReward.open"}},
                          Case{"TopBar/Fuel/FuelShopButton", {"FuelShop.open"}},
                          Case{"SubUI/LeaderboardButton", {}}}) {
        SCOPED_TRACE(c.button);
        // CloseAll() at the end of a round adds a "close" entry, which must not count against the
        // next button.
        journal.clear();
        ASSERT_TRUE(Tap(std::string(kUI) + c.button));
        EXPECT_EQ(journal, c.want);
        CloseAll();
    }
}

TEST_F(WorldMapTest, TheBottomBarSwitchesBetweenTheMapTheShopAndTheInventory) {
    Enter();
    const std::string bar = std::string(kUI) + "BottomBar/";
    ASSERT_TRUE(Tap(bar + "InvenButton"));
    EXPECT_EQ(journal, (Journal{"Inven.open"}));
    // The interface keeps its own record of the page chosen; it has to match the popup that is
    // open.
    EXPECT_EQ(UI().bottomType(), BottomType::eInven);
    // The side buttons and player information belong to the map, so they go off while another page
    // covers it.
    EXPECT_FALSE(ActiveAt(std::string(kUI) + "SubUI"));
    EXPECT_TRUE(ActiveAt(bar + "WorldButton/Back"));
    EXPECT_TRUE(ActiveAt(bar + "InvenButton/On"));
    EXPECT_FALSE(ActiveAt(bar + "InvenButton/Off"));
    // The last sibling is drawn over the others, so the interface must move to the end of its
    // parent's children when a page opens.
    EXPECT_EQ(UI().GetTransform().SiblingIndex(),
              static_cast<int>(UI().GetTransform().Parent()->ChildCount()) - 1)
        << "the bar stays over the page";

    journal.clear();
    ASSERT_TRUE(Tap(bar + "ShopButton"));
    // The old page closes before the new one opens, so the two are never open together.
    EXPECT_EQ(journal, (Journal{"Inven.close", "Shop.open"}));
    EXPECT_EQ(OpenKinds(), (std::vector<E_POPUP>{E_POPUP::Shop}));
    EXPECT_FALSE(ActiveAt(bar + "InvenButton/On"));

    journal.clear();
    // Unlike the pages of the bottom bar, the fuel shop opens over the current page: the journal
    // has no "Shop.close".
    ASSERT_TRUE(Tap(std::string(kUI) + "TopBar/Fuel/FuelShopButton"));
    EXPECT_EQ(journal, (Journal{"FuelShop.open"}));
    CloseAll();
    journal.clear();
    ASSERT_TRUE(Tap(bar + "InvenButton"));
    // Clears the entry from opening the inventory, so the journal then shows the world button's
    // effect alone.
    journal.clear();
    ASSERT_TRUE(Tap(bar + "WorldButton"));
    EXPECT_EQ(journal, (Journal{"Inven.close"}));
    EXPECT_EQ(UI().bottomType(), BottomType::eWorld);
    EXPECT_TRUE(ActiveAt(std::string(kUI) + "SubUI"));
    EXPECT_FALSE(ActiveAt(bar + "WorldButton/Back"));
    EXPECT_TRUE(ActiveAt(bar + "WorldButton/On"));

    journal.clear();
    // The gem button leads to the same Shop page as the bottom bar and not to a popup of its own.
    ASSERT_TRUE(Tap(std::string(kUI) + "TopBar/Gem/GemShopButton"));
    EXPECT_EQ(journal, (Journal{"Shop.open"}));
}

TEST_F(WorldMapTest, TheFirstStartShowsTheGuideAndOffersTheGiftOnlyAfterIt) {
    // EnterWorld is called directly because Enter() would mark the guide as seen and put the gift
    // off.
    EnterWorld();  // a new player: the guide not seen, the first gift due
    Frames(2);
    // The guide is open alone: the due gift waits and does not open beneath it.
    EXPECT_EQ(OpenKinds(), (std::vector<E_POPUP>{E_POPUP::Tutorial}));
    // The guide is recorded as seen while it is still open, so leaving the app without closing it
    // does not bring it back.
    EXPECT_EQ(PlayerPrefsData::GetIntData(ePlayerPrefsData::Tutorial, 0), 1);
    PopupController::instance->CurPopupOpen()->ClosePopup(false);
    EXPECT_EQ(OpenKinds(), (std::vector<E_POPUP>{E_POPUP::DailyReward}));
    EXPECT_EQ(journal, (Journal{"Tutorial.close", "DailyReward.open"}));
    EXPECT_FALSE(SceneController::Instance()->isStartGameToWorld);
}

TEST_F(WorldMapTest, TheInterfaceIsMadeOnceAndGoesOffWithTheWorldScene) {
    Enter();
    // Remembers the address, so the end of the test can tell the same interface from a new one.
    WorldUIController* ui = &UI();
    EXPECT_EQ(&ui->GetObject().GetScene(), &engine->KeptScene()) << "it lives with the popups";
    // A battle needs a current stage. It is set by hand here, in place of a tap on a stage button.
    MainController::instance->curStage =
        TableController::instance->dataTable->dic_StageData.begin()->second;
    SceneController::Instance()->MoveScene(ConstValue::SCENENAME::MainScene);
    ASSERT_GE(RunUntil([this] { return SceneOpen("MainScene"); }), 0);
    Frames(1);
    EXPECT_FALSE(ui->GetObject().ActiveSelf()) << "no world interface over a battle";
    // The map's controller goes with its scene, while the interface is merely switched off. Code
    // that can run in a battle must check for null.
    EXPECT_EQ(WorldMapController::instance, nullptr);

    // The gold changes while the interface is off, so the text after the return must come from a
    // fresh reading of the wallet.
    ASSERT_TRUE(SaveData::baseData->SetGold(1000));
    SceneController::Instance()->MoveScene(ConstValue::SCENENAME::WorldScene);
    // Waits for the interface as well as the scene, as it has to be active again before its texts
    // are read.
    ASSERT_GE(
        RunUntil([this] { return SceneOpen("WorldScene") && ActiveAt("PopupCanvas/WorldUI"); }), 0);
    EXPECT_EQ(PopupController::instance->worldUI.Get(), ui) << "the same interface again";
    EXPECT_EQ(TextAt(std::string(kUI) + "TopBar/Gold/CurGold"),
              CustomUtils::Utils::GetCommaFormat(SaveData::baseData->curGold));
    EXPECT_EQ(journal, Journal{}) << "no first-arrival offers the second time";
}

class WorldMapArrivalTest : public WorldMapTest, public ::testing::WithParamInterface<bool> {};

// The save of a new player already has a gift due, so the due case changes nothing and the other
// moves the time to the next midnight.
TEST_P(WorldMapArrivalTest, AReturningPlayerIsOfferedADueGiftOnArrival) {
    const bool due = GetParam();
    EnterWorld([&] {
        PlayerPrefsData::SetIntData(ePlayerPrefsData::Tutorial, 1);
        if (!due) {
            SaveData::baseData->dailyGiftNextTime = engine::Clock::NextMidnight();
        }
    });
    Frames(2);
    EXPECT_EQ(OpenKinds(),
              due ? std::vector<E_POPUP>{E_POPUP::DailyReward} : std::vector<E_POPUP>{});
    // The mark on the gift button follows the same condition as the offer.
    EXPECT_EQ(ActiveAt(std::string(kUI) + "SubUI/DailyGiftButton/Noti"), due);
    // The first arrival is used up in both cases, so a gift that falls due later is not offered as
    // though the app had just started.
    EXPECT_FALSE(SceneController::Instance()->isStartGameToWorld);
}

INSTANTIATE_TEST_SUITE_P(Gift, WorldMapArrivalTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Due" : "NotDue";
                         });

TEST_F(WorldMapTest, DraggingTheMapShowsThePagesAboveAndSpringsBackAtTheBase) {
    Enter();
    // Movement is measured from here because the starting offset depends on the player's progress.
    const float start = List().viewPortOffset().y;
    const auto centre = engine::InputDriver::ScreenCentreOf("UICanvas/Scroll");
    ASSERT_TRUE(centre.has_value());
    // The driver's calls describe the gesture, and Play() runs it. The frames after that let the
    // map come to rest.
    driver.Press(*centre);
    driver.DragTo(*centre - engine::Vec2{0, 300}, 10);
    driver.Release();
    Play();
    Frames(120);
    // A lower offset means a view further up the map. The margin of 100 leaves room for the snap
    // to a stage after release.
    EXPECT_LT(List().viewPortOffset().y, start - 100) << "the finger went down, the map up";
    for (auto* cell : List().ActiveCellList()) {
        EXPECT_TRUE(cell->GetObject().ActiveInHierarchy());
    }
    EXPECT_NE(Page(1), nullptr);

    // At the first page there is nothing further to scroll to, so the upward drag of 400 pulls the
    // map past its end.
    List().JumpToIndex(0, CustomUI::RecycleScroll::ListPositionEnum::First);
    driver.Press(*centre);
    driver.DragTo(*centre + engine::Vec2{0, 400}, 10);
    driver.Release();
    Play();
    Frames(60);
    // The resting place is an offset of -1, one unit short of the very end, and not 0.
    EXPECT_FLOAT_EQ(List().viewPortOffset().y, -1) << "back one unit inside the base";
}

TEST_F(WorldMapTest, AFastSwipeMovesAtMostAboutAViewAndSettlesOnAStage) {
    // Starts on page 2, with pages on both sides, so neither end of the map cuts the swipe short.
    Enter([] { Clear(25, 2); });
    const engine::LayoutRect* view =
        engine::LayoutRect::Of(*engine::InputDriver::FindByPath("UICanvas/Scroll"));
    ASSERT_NE(view, nullptr);
    const float start = List().viewPortOffset().y;
    const auto centre = engine::InputDriver::ScreenCentreOf("UICanvas/Scroll");
    ASSERT_TRUE(centre.has_value());
    // A flick of a third of the screen in two frames.
    driver.Press(*centre + engine::Vec2{0, 300});
    // Covers 600 in two frames, fast enough for the map to keep moving after release.
    driver.DragTo(*centre - engine::Vec2{0, 300}, 2);
    driver.Release();
    Play();
    Frames(120);
    const float moved = std::abs(List().viewPortOffset().y - start);
    // The lower limit makes sure that the swipe did move the map; the upper one allows a tenth
    // more than a view for the snap to a stage.
    EXPECT_GT(moved, 100);
    EXPECT_LE(moved, 1.1f * view->Size().y) << "one swipe, about one view";
    const auto corners = view->WorldCorners();
    // Converts world distances into the view's own units, using the height between the lower and
    // upper left corners. A view 1920 high that spans 19.2 in the world would give 100 units for
    // each world unit.
    const float unitsPerWorld = view->Size().y / (corners[1].y - corners[0].y);
    // Starts far above any real distance, so finding no active button at all fails the final
    // check.
    float nearest = 1e9f;
    for (auto* cell : List().ActiveCellList()) {
        for (auto* button : static_cast<WorldMapItem*>(cell)->stageButtons()) {
            // Buttons of the base and the last page are inactive and must not count as a place to
            // rest.
            if (button->GetObject().ActiveInHierarchy()) {
                const float y = engine::LayoutRect::Of(button->GetObject())->WorldCentre().y;
                nearest = std::min(nearest, std::abs(y - view->WorldCentre().y) * unitsPerWorld);
            }
        }
    }
    EXPECT_LT(nearest, 2) << "a stage button rests in the middle of the view";
}

}  // namespace
}  // namespace screens_test
