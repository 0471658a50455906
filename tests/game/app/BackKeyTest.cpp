// The device's back key in the headless game: on the world map it closes the top dialog or asks
// to quit (passing over the inventory and shop pages); on the intro it closes the top popup or
// asks to quit; in a battle it only closes the top popup.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "AppTest.h"
#include "game/app/MainController.h"
#include "game/data/TableController.h"
#include "game/ui/PopupController.h"

namespace {

using Journal = std::vector<std::string>;

class BackKeyTest : public app_test::AppTest {
  protected:
    void InWorld() {
        Boot();
        Enter();
    }
    void InBattle() {
        InWorld();
        const auto& stages = TableController::instance->dataTable->dic_StageData;
        ASSERT_FALSE(stages.empty());
        MainController::instance->curStage = stages.begin()->second;
        Scenes().MoveScene(ConstValue::SCENENAME::MainScene);
        ASSERT_GE(RunUntil([this] { return SceneOpen("MainScene"); }), 0);
    }
    void Open(std::initializer_list<E_POPUP> kinds) {
        for (E_POPUP kind : kinds) {
            PopupBase* popup = PopupController::instance->GetPopup<PopupBase>(kind);
            ASSERT_NE(popup, nullptr) << NameOf(kind);
            popup->OpenPopup();
        }
        journal.clear();
    }
    /// Presses back and returns what the popups heard.
    Journal Back() {
        driver.Back();
        driver.Run();
        return journal;
    }
    [[nodiscard]] static std::vector<E_POPUP> OpenKinds() {
        std::vector<E_POPUP> kinds;
        for (const PopupBase* popup : PopupController::instance->GetOpenPopupList()) {
            kinds.push_back(popup->GetPopupType());
        }
        return kinds;
    }
};

TEST_F(BackKeyTest, OnTheWorldMapWithOnlyTheInventoryOpenItAsksToQuit) {
    InWorld();
    Open({E_POPUP::Inven});
    EXPECT_EQ(Back(), (Journal{"Quit.open"}));
    EXPECT_EQ(OpenKinds(), (std::vector<E_POPUP>{E_POPUP::Inven, E_POPUP::Quit}));
}

TEST_F(BackKeyTest, OnTheWorldMapADialogOverTheShopIsClosedAsAnEscape) {
    InWorld();
    Open({E_POPUP::Shop, E_POPUP::Option});
    EXPECT_EQ(Back(), (Journal{"Option.escape"}));
    EXPECT_EQ(OpenKinds(), (std::vector<E_POPUP>{E_POPUP::Shop}));
}

TEST_F(BackKeyTest, OnTheWorldMapWithNothingOpenItAsksToQuitAndBackAgainCloses) {
    InWorld();
    EXPECT_EQ(Back(), (Journal{"Quit.open"}));
    EXPECT_EQ(Back(), (Journal{"Quit.open", "Quit.escape"}));
    EXPECT_FALSE(PopupController::instance->IsPopupOpen());
}

TEST_F(BackKeyTest, OnTheIntroItAsksToQuitAndBackAgainCloses) {
    Boot();
    journal.clear();
    EXPECT_EQ(Back(), (Journal{"Quit.open"}));
    EXPECT_EQ(Back(), (Journal{"Quit.open", "Quit.escape"}));
    EXPECT_FALSE(PopupController::instance->IsPopupOpen());
}

TEST_F(BackKeyTest, InABattleWithNothingOpenItDoesNothing) {
    InBattle();
    EXPECT_EQ(Back(), Journal{});
    EXPECT_FALSE(PopupController::instance->IsPopupOpen());
}

TEST_F(BackKeyTest, InABattleItClosesTheTopPopupWhateverItIs) {
    InBattle();
    Open({E_POPUP::Option, E_POPUP::Inven});
    EXPECT_EQ(Back(), (Journal{"Inven.escape"}));
    EXPECT_EQ(OpenKinds(), (std::vector<E_POPUP>{E_POPUP::Option}));
}

}  // namespace
