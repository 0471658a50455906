// The victory popup's experience bar on its own: no gain, the highest level, and a popup opened
// in a frame without time (the bar must still fill once time runs).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensTest.h"
#include "engine/core/Time.h"
#include "game/app/MainController.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/UserInfo.h"
#include "game/screens/Popup_Result.h"

namespace screens_test {
namespace {

class ResultBarTest : public ScreensTest {
  protected:
    void SetUp() override {
        Boot();
        MainController::instance->curStage =
            *TableController::instance->dataTable->dic_StageData.find(0);
    }
    /// Shows a result of stage 1 for a player at `level` with `exp` who gains `gain`.
    Popup_Result* Show(int level, double exp, int gain) {
        auto* popup = Open<Popup_Result>(E_POPUP::Result);
        EXPECT_NE(popup, nullptr);
        if (popup != nullptr) {
            popup->ShowResult(3, level, exp, gain, {0, 0, 0, 0, 0}, 3);
            popup->OpenPopup();
        }
        return popup;
    }
    static std::string ExpText(const Popup_Result* popup) {
        return TextAt(popup->GetObject().Path() + "/Context/Level_Info/expValue");
    }
};

TEST_F(ResultBarTest, NoGainStopsAtOnceAndTheHighestLevelStopsFull) {
    const int top = MainController::instance->userInfo()->maxLevel();
    const int topNeed = TableController::instance->dataTable->dic_LevelData.find(top)->userExp;
    const struct {
        int level;
        double exp;
        int gain;
        std::string shown;
    } cases[] = {
        {1, 12.7, 0, "12/30"},
        {top, static_cast<double>(topNeed), 0,
         std::to_string(topNeed) + "/" + std::to_string(topNeed)},
        {top, topNeed - 2.0, 10, std::to_string(topNeed) + "/" + std::to_string(topNeed)},
    };
    for (const auto& c : cases) {
        Popup_Result* popup = Show(c.level, c.exp, c.gain);
        ASSERT_NE(popup, nullptr);
        Frames(120);
        EXPECT_EQ(ExpText(popup), c.shown) << "level " << c.level << " gain " << c.gain;
        EXPECT_EQ(PopupController::instance->CurPopupOpen(), popup) << "no level-up popup";
        popup->ClosePopup(false);
        Frames(1);
    }
}

TEST_F(ResultBarTest, OpenedWithoutTimeTheBarWaitsAndFillsOnceTimeRuns) {
    engine::Time::SetScale(0);
    Popup_Result* popup = Show(1, 5, 10);
    ASSERT_NE(popup, nullptr);
    Frames(60);
    EXPECT_EQ(ExpText(popup), "5/30");
    engine::Time::SetScale(1);
    Frames(120);
    EXPECT_EQ(ExpText(popup), "15/30");
}

}  // namespace
}  // namespace screens_test
