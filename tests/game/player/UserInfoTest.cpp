// Stage results over the preferences store, and the highest level from the level table.
#include "game/player/UserInfo.h"

#include <gtest/gtest.h>

#include "PlayerTest.h"
#include "engine/core/Log.h"

namespace {

// Adds nothing of its own; the preferences store and the level table used below come from the base
// fixture.
class UserInfoTest : public player_test::PlayerTest {};

TEST_F(UserInfoTest, AFirstRunHasNoResultsAndStoresAnEmptyText) {
    UserInfo info;
    // -1 stands for no result. clearedStage() gives 0 here and also after a result for stage 0, so
    // the count is what separates the two cases.
    EXPECT_EQ(info.GetStageClearCount(0), -1);
    EXPECT_EQ(info.clearedStage(), 0);
    EXPECT_TRUE(prefs.Store().HasKey("STAGE_CLEAR"));
    // The fallback "x" differs from the expected text, so the empty string must really be stored.
    EXPECT_EQ(prefs.Store().GetString("STAGE_CLEAR", "x"), "");
    EXPECT_EQ(info.maxLevel(), 3);
    EXPECT_EQ(info.userName(), "");
}

TEST_F(UserInfoTest, ResultsAreStoredInTheOrderStagesFirstGotThem) {
    UserInfo info;
    info.SaveStageClearInfo(0, 2);
    info.SaveStageClearInfo(1, 3);
    EXPECT_EQ(prefs.Store().GetString("STAGE_CLEAR"), "0:2,1:3,");
    EXPECT_EQ(info.clearedStage(), 1);
    // Overwrites the count in place: stage 0 keeps its position in the text, and clearedStage()
    // stays 1 although stage 0 was saved last.
    info.SaveStageClearInfo(0, 3);
    EXPECT_EQ(prefs.Store().GetString("STAGE_CLEAR"), "0:3,1:3,");
    EXPECT_EQ(info.clearedStage(), 1);

    UserInfo later;  // a later run reads them back
    EXPECT_EQ(later.GetStageClearCount(0), 3);
    EXPECT_EQ(later.GetStageClearCount(1), 3);
    EXPECT_EQ(later.clearedStage(), 1);
}

TEST_F(UserInfoTest, ResultOnlyForStageZeroIsToldApartByItsCount) {
    UserInfo info;
    info.SaveStageClearInfo(0, 1);
    EXPECT_EQ(info.clearedStage(), 0);
    EXPECT_EQ(info.GetStageClearCount(0), 1);
}

TEST_F(UserInfoTest, AStoredTextIsReadFirstOccurrenceFirstAndDamageIsSkipped) {
    // Read from left to right: 4:1 is taken, 4:3 is ignored because stage 4 already has a result,
    // x is not a pair and is logged, and 2:2 is taken. The cleared stage is 4, the highest number
    // and not the last entry.
    prefs.Store().SetString("STAGE_CLEAR", "4:1,4:3,x,2:2,");
    engine::ScopedLogCapture log;
    UserInfo info;
    EXPECT_EQ(info.GetStageClearCount(4), 1);
    EXPECT_EQ(info.GetStageClearCount(2), 2);
    EXPECT_EQ(info.clearedStage(), 4);
    EXPECT_TRUE(log.Contains("STAGE_CLEAR")) << log.Text();
    // A new result rewrites the whole text in the game's own form.
    info.SaveStageClearInfo(7, 1);
    EXPECT_EQ(prefs.Store().GetString("STAGE_CLEAR"), "4:1,2:2,7:1,");
    EXPECT_EQ(info.clearedStage(), 7);
}

TEST_F(UserInfoTest, WithoutLevelsTheHighestLevelIsZero) {
    // Two ways to have no levels: an empty table gives 0, and so does a missing controller, which
    // also leaves a log line.
    table.dic_LevelData.clear();
    EXPECT_EQ(UserInfo().maxLevel(), 0);
    TableController::instance = nullptr;
    engine::ScopedLogCapture log;
    EXPECT_EQ(UserInfo().maxLevel(), 0);
    EXPECT_FALSE(log.Lines().empty());
}

}  // namespace
