// Every screen and popup between battles, opened as the game opens it, looked at with the layout
// check: no text out of its box, no overlapping controls, no control under something that takes
// its press. Each screen is reported on its own, naming every fault it shows, at the design's
// 1080 x 1920 and in a 540 x 960 window (texts set at half the pixels).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LayoutCheck.h"
#include "ScreensTest.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Camera.h"
#include "engine/platform/LeaderboardServiceLocal.h"
#include "engine/ui/UiSystem.h"
#include "game/app/MainController.h"
#include "game/data/ConstValue.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/BaseData.h"
#include "game/player/SaveData.h"
#include "game/player/UserInfo.h"
#include "game/screens/LeaderboardBoard.h"
#include "game/screens/Popup_CommonReward.h"
#include "game/screens/Popup_Levelup.h"
#include "game/screens/Popup_Result.h"
#include "game/screens/Popup_Tutorial.h"
#include "game/screens/WorldMapController.h"
#include "game/ui/PopupBase.h"
#include "game/ui/PopupController.h"

namespace screens_test {
namespace {

using Item = ConstValue::ITEM_TYPE;

// Declared ahead because Screen holds a function taking the fixture, while the fixture's Visit
// takes a list of Screen.
class ScreenLayoutTest;

// `open` brings the screen up from the world page, and `name` is what a failure reports. An `open`
// that does nothing leaves the world map itself to be checked.
struct Screen {
    const char* name;
    std::function<void(ScreenLayoutTest&)> open;
};

struct ScreenSize {
    int width;
    int height;
};

// The helpers are public because the screens' lambdas call them through a reference to this class.
// TapOn and Wait only pass on to the base class for that reason.
class ScreenLayoutTest : public ScreensTest, public ::testing::WithParamInterface<ScreenSize> {
  public:
    /// The screen the test looks at, as a window of that size gives it to the game.
    void UseScreenSize() {
        const ScreenSize size = GetParam();
        // The UI and the camera must agree on the size, so both are set. Without a main camera
        // only the UI is.
        engine::UiSystem::Of(*engine).SetScreenSize(size.width, size.height);
        if (engine::Camera* camera = engine::Camera::Main()) {
            camera->SetPixelSize(size.width, size.height);
        }
    }
    /// Closes every open popup, top first, and lets the closing run out.
    void CloseAll() {
        // The leaderboard has its own check and its own call for closing, so it is dealt with
        // before the loop over the popups.
        if (LeaderboardBoard::Shown()) {
            LeaderboardBoard::Close();
        }
        // The limit of 20 rounds keeps a popup that does not close from holding the test in an
        // endless loop.
        for (int guard = 0; guard < 20 && PopupController::instance->IsPopupOpen(); ++guard) {
            PopupController::instance->CurPopupOpen()->ClosePopup(false);
            Frames(2);
        }
        Frames(30);
    }
    /// Opens a popup of `type` as the world UI does.
    PopupBase* Show(E_POPUP type) {
        PopupController::instance->BlockToLast();
        auto* popup = Open<PopupBase>(type);
        // A popup that could not be opened is returned as nullptr, which the callers' casts pass
        // on to their ASSERT_NE. Otherwise it is already open on return, and its contents, such as
        // a level, are set afterwards.
        if (popup != nullptr) {
            popup->OpenPopup();
        }
        return popup;
    }
    /// The faults on screen once opening animations have run out, one per line.
    std::string Faults() {
        // One second is allowed for controls to reach their final places; checked earlier, a
        // moving popup could show overlaps that do not last.
        Frames(60);
        std::string all;
        for (const std::string& fault : CheckLayout(*engine)) {
            all += "  " + fault + "\n";
        }
        return all;
    }

    void Visit(const std::vector<Screen>& screens) {
        for (const Screen& screen : screens) {
            screen.open(*this);
            // EXPECT lets the visit go on after a faulty screen, so one run reports them all. The
            // expected empty text means no faults, and a mismatch prints the whole list.
            EXPECT_EQ(Faults(), "") << "on " << screen.name;
            CloseAll();
            // The next screen counts on starting from the world page. If this tap fails, the visit
            // ends, since later results would mean nothing.
            ASSERT_TRUE(Tap("PopupCanvas/WorldUI/BottomBar/WorldButton"));
            Frames(30);
        }
    }
    bool TapOn(const std::string& path) { return Tap(path); }
    // The scores are kept in a file in the test's own folder. The engine's services own the object
    // and this is only a reference to it.
    engine::LeaderboardServiceLocal& board{engine->Services().Give<engine::LeaderboardService>(
        std::make_unique<engine::LeaderboardServiceLocal>(folder.Path() / "leaderboard.json"))};
    void Wait(int frames) { Frames(frames); }
};

TEST_P(ScreenLayoutTest, EveryScreenAndPopupOfANewPlayerIsLaidOutCleanly) {
    // The world is entered before the size is set, so that the size reaches the camera in use
    // there. Closing the popups afterwards leaves the bare map for the first screen.
    EnterWorld();
    UseScreenSize();
    CloseAll();
    std::vector<Screen> screens = {
        {"the world map", [](ScreenLayoutTest&) {}},
        {"the tanks page",
         [](ScreenLayoutTest& t) {
             ASSERT_TRUE(t.TapOn("PopupCanvas/WorldUI/BottomBar/InvenButton"));
         }},
        {"the shop page",
         [](ScreenLayoutTest& t) {
             ASSERT_TRUE(t.TapOn("PopupCanvas/WorldUI/BottomBar/ShopButton"));
         }},
        {"the tanks page on an empty deck",
         [](ScreenLayoutTest& t) {
             ASSERT_TRUE(t.TapOn("PopupCanvas/WorldUI/BottomBar/InvenButton"));
             // The page needs half a second to open before the tab on it can be tapped.
             t.Wait(30);
             ASSERT_TRUE(t.TapOn("PopupCanvas/Popup_Inven/Deck/Tabs/Tab1"));
         }},
        {"a purchase paid in gems, asked first",
         [](ScreenLayoutTest& t) {
             ASSERT_TRUE(t.TapOn("PopupCanvas/WorldUI/BottomBar/ShopButton"));
             t.Wait(30);
             ASSERT_TRUE(t.TapOn("PopupCanvas/Popup_Shop/Page/Gold/GoldPack3/buy"));
         }},
        {"the leaderboard",
         [](ScreenLayoutTest& t) {
             // A new player has no result yet, so a clear of the first stage with three stars is
             // stored first. It stays in the player's data for the screens that follow.
             MainController::instance->userInfo()->SaveStageClearInfo(0, 3);
             ASSERT_TRUE(t.TapOn("PopupCanvas/WorldUI/SubUI/LeaderboardButton"));
         }},
        {"the stage popup", [](ScreenLayoutTest&) { WorldMapController::instance->IntoStage(0); }},
        {"the options", [](ScreenLayoutTest& t) { t.Show(E_POPUP::Option); }},
        {"the fuel shop", [](ScreenLayoutTest& t) { t.Show(E_POPUP::FuelShop); }},
        {"the daily gift", [](ScreenLayoutTest& t) { t.Show(E_POPUP::DailyReward); }},
        {"the quit question", [](ScreenLayoutTest& t) { t.Show(E_POPUP::Quit); }},
        {"the pause popup", [](ScreenLayoutTest& t) { t.Show(E_POPUP::Pause); }},
        {"the defeat popup", [](ScreenLayoutTest& t) { t.Show(E_POPUP::Result_Fail); }},
        {"the level-up popup",
         [](ScreenLayoutTest& t) {
             auto* popup = dynamic_cast<Popup_Levelup*>(t.Show(E_POPUP::Levelup));
             // A failed ASSERT here leaves only this lambda; Visit still checks the layout and
             // goes on to the next screen.
             ASSERT_NE(popup, nullptr);
             popup->SetLevelData(5);
         }},
        {"the reward popup",
         [](ScreenLayoutTest& t) {
             auto* popup = dynamic_cast<Popup_CommonReward*>(t.Show(E_POPUP::CommonReward));
             ASSERT_NE(popup, nullptr);
             // The six-digit gold amount makes a wide text, and three rewards of different types
             // put several slots side by side.
             popup->Init("Purchase Complete", "",
                         {{Item::GOLD, -1, 550000, 550000},
                          {Item::REDJAM, -1, 400, 400},
                          {Item::PIECE, 1, 15, 15}},
                         true, {});
         }},
    };
    for (int page = 0; page < Popup_Tutorial::Page_MAX; ++page) {
        // `page` is captured by value because the lambda runs later, in Visit, when the loop is
        // over.
        screens.push_back({"a guide page", [page](ScreenLayoutTest& t) {
                               auto* guide =
                                   dynamic_cast<Popup_Tutorial*>(t.Show(E_POPUP::Tutorial));
                               ASSERT_NE(guide, nullptr);
                               guide->SetPage(page);
                           }});
    }
    Visit(screens);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{540, 960}),
                         [](const ::testing::TestParamInfo<ScreenSize>& size) {
                             // The cases are named after their size, such as 1080x1920; test names
                             // may hold only letters, digits and underscores.
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });

}  // namespace
}  // namespace screens_test
