// The static tables: what the loaders make of the fixture tables, the strict loading errors
// with their table, line and column, the lookups, level adjustment and the enemy schedules.
#include "game/data/DataTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/FixtureTables.h"

namespace {

using game::test::FixtureTables;

// Collects the keys in the order the map itself walks them, so comparing the result with a list
// checks order as well as content. The decay strips a const from the pair's key type, which a
// vector could not hold.
template <class Map>
auto KeysOf(const Map& map) {
    std::vector<std::decay_t<decltype(map.begin()->first)>> keys;
    for (const auto& entry : map) {
        keys.push_back(entry.first);
    }
    return keys;
}

// Nothing is loaded here: each test calls LoadData itself, which leaves room to override a table
// first. The fixture tables are declared before the data, so they are set up earlier and torn down
// later.
class DataTableTest : public ::testing::Test {
  protected:
    FixtureTables tables;
    DataTable data;
};

TEST_F(DataTableTest, LoadsEveryTableInRowOrderAndReleasesTheWorkingRows) {
    ASSERT_TRUE(data.LoadData()) << data.Problems().size();
    EXPECT_TRUE(data.Problems().empty());
    // The rows parsed on the way are working storage only, and a successful load must leave none
    // of them behind.
    EXPECT_TRUE(data.dic_Temp.empty());
    EXPECT_EQ(data.dic_TankBaseData.size(), 14u);
    EXPECT_EQ(KeysOf(data.dic_StageData), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(KeysOf(data.dic_WorldMapData), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(KeysOf(data.dic_StoreData).size(), 11u);
    EXPECT_EQ(data.dic_Localize.begin()->first, "cancel");
}

TEST_F(DataTableTest, ConvertsCellsToRecordFields) {
    ASSERT_TRUE(data.LoadData());
    const TankBaseData& bow = *data.dic_TankBaseData.find(1);
    EXPECT_EQ(bow.tankName, "Bow Tank");
    EXPECT_EQ(bow.tanktype, TANKTYPE::ENEMY_FLY);
    EXPECT_EQ(bow.bulletTypeA, BULLET_TYPE::REPEAT_ATTACK);
    EXPECT_FLOAT_EQ(bow.Skill_First, 2.0f);  // 20 x 0.1
    EXPECT_FLOAT_EQ(bow.Skill_LevelUp, 0.5f);
    EXPECT_FLOAT_EQ(bow.increaseSpeed, 0.8f);  // 800 x 0.001
    EXPECT_EQ(bow.PriorityTargetB, E_PRIORITY_TARGET::FLY);
    EXPECT_EQ(bow.SearchingTarget, SERCHING_TARGET::KEEP_SEARCHING);
    EXPECT_EQ(data.dic_TankBaseData.find(0)->PriorityTargetB, E_PRIORITY_TARGET::NONE);  // 99
    EXPECT_EQ(data.dic_TankBaseData.find(8)->SearchingTarget, SERCHING_TARGET::NONE);
    // A dash is ordinary text to the loader; it is not turned into an empty name.
    EXPECT_EQ(data.dic_TankBaseData.find(11)->explosionSound, "-");

    const StageData& stage = *data.dic_StageData.find(2);
    EXPECT_EQ(stage.chapter, 2);
    EXPECT_EQ(stage.appearEnemy, (std::vector<std::int16_t>{2, 0}));
    EXPECT_EQ(stage.enemyLevel, (std::vector<std::int16_t>{3, 2}));
    EXPECT_EQ(stage.rewardGold_star1, 3000);
    EXPECT_EQ(stage.rewardGold_Clear, 900);
    // The two lists run in parallel: the monster's position in appearEnemy picks the entry in
    // enemyLevel. Monster 0 stands second in {2, 0}, so it gets the second of {3, 2}, which is 2.
    // Monster 1 is not in the list and gets -1.
    EXPECT_EQ(stage.GetEnemyLevel(0), 2);
    EXPECT_EQ(stage.GetEnemyLevel(2), 3);
    EXPECT_EQ(stage.GetEnemyLevel(1), -1);
    // A single monster is a whole-number cell and still makes a list.
    EXPECT_EQ(data.dic_StageData.find(1)->appearEnemy, (std::vector<std::int16_t>{1}));

    const MonsterData& bat = *data.dic_MonsterData.find(1);
    EXPECT_TRUE(bat.bFlying);
    EXPECT_FLOAT_EQ(bat.BaseSpeed, 2.0f);
    EXPECT_FALSE(data.dic_MonsterData.find(0)->bFlying);

    EXPECT_FLOAT_EQ(data.dic_BulletData.find(3)->continuousTime, 0.5f);
    EXPECT_EQ(data.dic_WorldMapData.find(1)->chapterName, "Green Valley");
    EXPECT_EQ(data.dic_WorldMapData.find(0)->chapterName, "");
    EXPECT_EQ(data.dic_StoreData.find(3)->price, 1000);
    EXPECT_EQ(data.dic_DailyGiftData.find(5)->gold, 10000);
    EXPECT_EQ(data.dic_RewardPieceData.find(1)->pieceType, 3);
}

TEST_F(DataTableTest, TankPieceRowsAreFiledFromLevelTwo) {
    ASSERT_TRUE(data.LoadData());
    EXPECT_EQ(KeysOf(data.dic_PieceLevelData), (std::vector<int>{2, 3, 4}));
    // Level 1 has no entry at all, so a caller has to expect a null pointer for it.
    EXPECT_EQ(data.dic_PieceLevelData.find(1), nullptr);
    EXPECT_EQ(data.dic_PieceLevelData.find(2)->piece, 10);
    EXPECT_EQ(data.dic_PieceLevelData.find(2)->price, 1000);
}

// Column numbers start at 1 while tank kinds start at 0, so the weight of kind k comes from column
// "tank" followed by k + 1.
TEST_F(DataTableTest, RandomRewardWeightsComeFromTheNumberedColumns) {
    ASSERT_TRUE(data.LoadData());
    const RandomPieceRewardData* draw = data.GetPieceRandomReward(2);
    ASSERT_NE(draw, nullptr);
    ASSERT_EQ(draw->rate.size(), 14u);
    EXPECT_EQ(draw->rate.front(), 1);  // kind 0 from "tank1"
    EXPECT_EQ(draw->rate.back(), 14);
    // The upper bound of the draw agrees with the sum of the weights: 1 + 2 + ... + 14 = 105.
    EXPECT_EQ(draw->randomMax, 105);
    EXPECT_EQ(data.GetPieceRandomReward(99), nullptr);
}

TEST_F(DataTableTest, TextsAreTheEnglishColumnOrEmpty) {
    ASSERT_TRUE(data.LoadData());
    EXPECT_EQ(data.GetText(E_LocalizeKey::cancel), "Cancel");
    // The line feed is part of the loaded text: the CSV reader replaces a written backslash-n,
    // among others, before the cell reaches the table.
    EXPECT_EQ(data.GetText(E_LocalizeKey::LackOfMoney), "Not enough gold.\nWin more battles!");
    // The lookup leaves the placeholder as it is; filling in the number is left to the caller.
    EXPECT_EQ(data.GetText(E_LocalizeKey::GemLimit), "Free gems, up to {0} a day");
    EXPECT_EQ(data.GetText("guideTitle3"), "Guide page 3");
    EXPECT_EQ(data.GetText("noSuchKey"), "");
    // A number with no key behind it ends like an unknown string key, with an empty text rather
    // than a failure.
    EXPECT_EQ(data.GetText(static_cast<E_LocalizeKey>(500)), "");
    // The Korean text is kept in the record although GetText answers with the English one.
    EXPECT_EQ(data.dic_Localize.find("cancel")->kor, "kor cancel");
}

TEST_F(DataTableTest, LookupsAnswerNothingForAbsentKeys) {
    ASSERT_TRUE(data.LoadData());
    EXPECT_EQ(data.GetTankData(13)->tankName, "Wind Tank");
    // Kinds run from 0 to 13, so 14 is the first one past the end.
    EXPECT_EQ(data.GetTankData(14), nullptr);
    EXPECT_EQ(data.GetEnemies(2)->Name, "Golem");
    EXPECT_EQ(data.GetEnemies(-1), nullptr);
    EXPECT_EQ(data.GetDailyGift(6)->redgem, 200);
    EXPECT_EQ(data.GetDailyGift(7), nullptr);
    // The level lookup hands out an adjusted copy, not a pointer into the table, so an absent kind
    // shows as an empty optional instead of null.
    EXPECT_FALSE(data.GetTankBaseDataOfLevel(40, 1).has_value());
}

// The attack and speed expected for one tank kind at one level, after adjustment.
struct LevelCase {
    int kind;
    int level;
    int attack;
    int speed;
};

// The growth is applied level - 1 times, so level 1 gives the table's own values. Kind 0 at level
// 10 has nine steps: attack 100 + 90 = 190, speed 50 + 4.5, kept as 54.
TEST_F(DataTableTest, TankLevelAdjustment) {
    ASSERT_TRUE(data.LoadData());
    // Kind 0: attack 100 +10 a level, speed 50 +0.5 a level; kind 2: speed 40 -0.5 a level.
    const LevelCase cases[] = {
        {0, 1, 100, 50}, {0, 2, 110, 50}, {0, 3, 120, 51}, {0, 10, 190, 54},
        {2, 1, 80, 40},  {2, 2, 88, 40},  {2, 4, 104, 39},  // -1.5 truncated toward zero
        {2, 5, 112, 38},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " level " + std::to_string(c.level));
        const auto adjusted = data.GetTankBaseDataOfLevel(c.kind, c.level);
        ASSERT_TRUE(adjusted.has_value());
        EXPECT_EQ(adjusted->baseAttack, c.attack);
        // The speed growth is truncated before it is added to the base. Kind 2 at level 2 gives 40
        // + trunc(-0.5) = 40, while truncating the sum 39.5 would give 39. At level 4, rounding
        // down instead of toward zero would give 38, not 39.
        EXPECT_EQ(adjusted->baseSpeed, c.speed);
    }
    // A copy: the table keeps its own values.
    EXPECT_EQ(data.GetTankData(0)->baseAttack, 100);
    EXPECT_EQ(data.GetTankBaseDataOfLevel(0, 1)->name_txt, data.GetTankData(0)->name_txt);
}

TEST_F(DataTableTest, ExtremeLevelsDoNotOverflow) {
    ASSERT_TRUE(data.LoadData());
    // Plain int arithmetic would fail at both ends: the smallest int minus 1 does not fit, and
    // neither does ten attack a level times about two billion levels.
    for (const int level : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        const auto adjusted = data.GetTankBaseDataOfLevel(0, level);
        // Only the presence of a result is checked; the numbers at these levels are not pinned
        // down.
        ASSERT_TRUE(adjusted.has_value());
    }
}

// One broken table and the first error the loader must report for it.
struct BrokenCase {
    const char* name;
    // Serves both as the name to override and as the table name expected in the problem.
    const char* table;
    const char* text;
    int line;
    const char* column;
    // Only a part of the message, searched for as a substring, so the wording around it may
    // change.
    const char* message;
};

TEST_F(DataTableTest, StrictLoadingNamesTableLineAndColumn) {
    // Some cases rest on limits. 40000 is above 32767, the largest 16-bit value. 99999999999 and
    // 3000000000 do not fit in 32 bits, so the CSV reader already makes them decimals, and the
    // loader refuses them as the wrong kind of cell. A list that ends in a separator has an empty
    // last part, which counts as a bad part here.
    const BrokenCase cases[] = {
        {"missing column", "MonsterBaseData",
         "index,Name,Hp,HP_Increase,BaseSpeed\n0,Slime,100,10,15\n", 2, "Air", "missing"},
        {"row too short", "MonsterBaseData",
         "index,Name,Hp,HP_Increase,BaseSpeed,Air\n0,Slime,100,10,15,0\n1,Bat,80\n", 3,
         "HP_Increase", "missing"},
        {"text where a number belongs", "MonsterBaseData",
         "index,Name,Hp,HP_Increase,BaseSpeed,Air\n0,Slime,lots,10,15,0\n", 2, "Hp",
         "the text \"lots\""},
        {"decimal where a whole number belongs", "ExpUserLevel",
         "userLevel,userExp,levelUpGold,levelUpGem\n1,100,1000,10\n2,200.5,2000,20\n", 3, "userExp",
         "the decimal 200.5"},
        {"number where a text belongs", "WorldMapData",
         "index,endmap,chaptername\n0,1,\n1,0,2024\n", 3, "chaptername", "the whole number 2024"},
        {"whole number where a decimal belongs", "BulletData",
         "BulletType,continuousTime,during\n2,1,2.5\n", 2, "continuousTime", "the whole number 1"},
        {"bad list part", "StageData",
         "stage,chapter,stageExp,appearEnemy,Enemylevel,oneStar_gold,twoStar_gem,threeStar_piece,"
         "threeStar_tank,clearReward_gold,clearReward_piece\n0,1,10,0;x,1;1,1000,10,1,0,500,0\n",
         2, "appearEnemy", "part 2"},
        {"list ending in a separator", "StageData",
         "stage,chapter,stageExp,appearEnemy,Enemylevel,oneStar_gold,twoStar_gem,threeStar_piece,"
         "threeStar_tank,clearReward_gold,clearReward_piece\n0,1,10,0;1,1;,1000,10,1,0,500,0\n",
         2, "Enemylevel", "part 2"},
        {"empty list", "StageData",
         "stage,chapter,stageExp,appearEnemy,Enemylevel,oneStar_gold,twoStar_gem,threeStar_piece,"
         "threeStar_tank,clearReward_gold,clearReward_piece\n0,1,10,,1,1000,10,1,0,500,0\n",
         2, "appearEnemy", "part 1"},
        {"list part beyond 16 bits", "StageData",
         "stage,chapter,stageExp,appearEnemy,Enemylevel,oneStar_gold,twoStar_gem,threeStar_piece,"
         "threeStar_tank,clearReward_gold,clearReward_piece\n0,1,10,0;40000,1;1,1000,10,1,0,500,"
         "0\n",
         2, "appearEnemy", "part 2"},
        {"gold too large for a whole-number cell", "StageData",
         "stage,chapter,stageExp,appearEnemy,Enemylevel,oneStar_gold,twoStar_gem,threeStar_piece,"
         "threeStar_tank,clearReward_gold,clearReward_piece\n0,1,10,0,1,99999999999,10,1,0,500,0\n",
         2, "oneStar_gold", "the decimal 1E+11"},
        {"duplicate key", "RewardPiece", "index,pieceIndex,min,max\n1,3,5,10\n2,0,1,3\n1,4,1,1\n",
         4, "index", "already used on line 2"},
        {"duplicate text key", "Localization", "key,english,korean\ncancel,A,B\ncancel,C,D\n", 3,
         "key", "\"cancel\""},
        {"missing weight column", "TankPieceRandomReward", "index,tank1,tank3\n1,5,5\n", 2, "tank2",
         "missing"},
        {"store price beyond 32 bits", "Store",
         "index,position,saleType,valueMin,valueMax,unitPrice,pieceType,tap\n"
         "1,1,1,10000,50000,3000000000,0,1\n",
         2, "unitPrice", "the decimal"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New fixture tables for each case, so that one broken table does not carry over into the
        // next.
        FixtureTables local;
        local.Override(c.table, c.text);
        DataTable table;
        engine::ScopedLogCapture log;
        EXPECT_FALSE(table.LoadData());
        ASSERT_FALSE(table.Problems().empty());
        // A broken table may give several problems; only the first is compared, which makes the
        // order of reporting part of the contract.
        const DataProblem& first = table.Problems().front();
        EXPECT_EQ(first.table, c.table);
        EXPECT_EQ(first.line, c.line);
        EXPECT_EQ(first.column, c.column);
        EXPECT_NE(first.message.find(c.message), std::string::npos) << first.message;
        // Every error is logged on its own line, naming the table.
        EXPECT_TRUE(log.Contains(first.ToString())) << log.Text();
    }
}

TEST_F(DataTableTest, LoadingStopsAtTheFirstBadTable) {
    tables.Override("BulletData", "BulletType,continuousTime,during\n2,oops,2.5\n");
    engine::ScopedLogCapture log;
    EXPECT_FALSE(data.LoadData());
    // The tables before it are loaded; the ones after it are not read.
    EXPECT_EQ(data.dic_TankBaseData.size(), 14u);
    // StageData is read before BulletData. Moving a table in the loading order changes what this
    // test finds filled.
    EXPECT_EQ(data.dic_StageData.size(), 3u);
    EXPECT_TRUE(data.dic_Localize.empty());
    EXPECT_TRUE(data.dic_RewardPieceData.empty());
}

TEST_F(DataTableTest, EveryTableModeReportsEveryProblem) {
    tables.Override("BulletData", "BulletType,continuousTime,during\n2,oops,2\n");
    tables.Override("RewardPiece", "index,pieceIndex,min\n1,3,5\n");
    DataProblems problems;
    EXPECT_FALSE(data.LoadEveryTable(problems));
    // BulletData gives two of the three from a single row: "oops" is no number, and the 2 under
    // "during" is a whole number where a decimal belongs. RewardPiece adds the third, as its
    // header has no "max".
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].column, "continuousTime");
    EXPECT_EQ(problems[1].column, "during");
    EXPECT_EQ(problems[2].table, "RewardPiece");
    EXPECT_EQ(problems[2].column, "max");
    // The good tables after a bad one are still read.
    EXPECT_FALSE(data.dic_Localize.empty());
}

TEST(DataTableMissingTest, AMissingTableIsAnError) {
    // Only a scratch root: no table exists at all.
    engine::testing::TempAssetRoot empty;
    engine::Resources resources({empty.Path()});
    // The table reader finds its files through this shared instance, so it has to be in place
    // before LoadData runs.
    engine::Resources::SetInstance(&resources);
    DataTable data;
    engine::ScopedLogCapture log;
    EXPECT_FALSE(data.LoadData());
    // Every table is absent, yet there is one problem, because LoadData stops at the first table
    // it reads, TankBaseData.
    ASSERT_EQ(data.Problems().size(), 1u);
    EXPECT_EQ(data.Problems()[0].table, "TankBaseData");
    EXPECT_NE(data.Problems()[0].message.find("missing"), std::string::npos);
    // Cleared while the local object still exists, so that the shared pointer does not outlive it.
    engine::Resources::SetInstance(nullptr);
}

TEST(DataTableNamesTest, SchedulePaths) {
    // The stage number is padded to two digits and the phase number is not; a stage of three
    // digits is kept whole.
    EXPECT_EQ(DataTable::StageTableName(1, 7), "Stage/Phase1/Stage07");
    EXPECT_EQ(DataTable::StageTableName(3, 12), "Stage/Phase3/Stage12");
    EXPECT_EQ(DataTable::StageTableName(12, 100), "Stage/Phase12/Stage100");
}

TEST_F(DataTableTest, GetStageDataReadsTheStagesSchedule) {
    const auto& schedule = data.GetStageData(1, 1);
    // The keys are the seconds of the schedule and may have gaps, as between 2 and 5.
    EXPECT_EQ(KeysOf(schedule), (std::vector<int>{0, 1, 2, 5}));
    EXPECT_EQ(schedule.find(0)->EnemyArray, (std::vector<int>{0}));
    EXPECT_EQ(schedule.find(1)->EnemyArray, (std::vector<int>{0, 1}));
    // Repeated numbers are kept: two enemies of the same kind appear in that second.
    EXPECT_EQ(schedule.find(2)->EnemyArray, (std::vector<int>{1, 1}));
    // A second with an empty enemy cell still has its entry, with nothing in it.
    EXPECT_TRUE(schedule.find(5)->EnemyArray.empty());
    // The next call refills the same map.
    const auto& next = data.GetStageData(2, 3);
    // The older reference now shows the new stage as well, so a caller who needs a schedule beyond
    // the next call has to copy it.
    EXPECT_EQ(&next, &schedule);
    EXPECT_EQ(KeysOf(next), (std::vector<int>{0, 10}));
    EXPECT_EQ(next.find(10)->EnemyArray, (std::vector<int>{0, 0, 2}));
}

struct EnemyCellCase {
    const char* cell;
    std::vector<int> expected;
};

// Schedule cells are read more leniently than the lists in StageData: empty parts are skipped, so
// "3;5;" gives {3, 5}, where a stage list ending in a separator is an error.
TEST_F(DataTableTest, ScheduleEnemyCells) {
    const EnemyCellCase cases[] = {
        {"3", {3}},        {"\"3;5;5\"", {3, 5, 5}}, {"3;5;5", {3, 5, 5}},
        {"3;5;", {3, 5}},  {";3;;5", {3, 5}},        {"", {}},
        {"2.5", {}},  // a decimal adds nothing
        {" 4 ;5", {4, 5}},
    };
    for (const EnemyCellCase& c : cases) {
        SCOPED_TRACE(c.cell);
        // The same path is rewritten in each round, so this also relies on GetStageData reading
        // the text again at every call. The 0 in the index cell keeps the row, since the reader
        // skips rows whose first field is empty.
        tables.Override("Stage/Phase9/Stage01", std::string("index,Enemy\n0,") + c.cell + "\n");
        const auto& schedule = data.GetStageData(9, 1);
        ASSERT_EQ(schedule.size(), 1u);
        EXPECT_EQ(schedule.find(0)->EnemyArray, c.expected);
    }
}

TEST_F(DataTableTest, BrokenSchedulesAreErrorsAndLeaveTheMapEmpty) {
    // An empty part is tolerated but a part that is not a number is not, so "1;x;2" fails as a
    // whole instead of giving {1, 2}.
    const BrokenCase cases[] = {
        {"bad part", "Stage/Phase9/Stage02", "index,Enemy\n0,1\n1,1;x;2\n", 3, "Enemy", "\"x\""},
        {"duplicate second", "Stage/Phase9/Stage02", "index,Enemy\n0,1\n0,2\n", 3, "index",
         "already used"},
        {"missing cell", "Stage/Phase9/Stage02", "index,Enemy\n0\n", 2, "Enemy", "missing"},
        {"second not a whole number", "Stage/Phase9/Stage02", "index,Enemy\n0.5,1\n", 2, "index",
         "decimal"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        tables.Override(c.table, c.text);
        DataProblems problems;
        // LoadStageData reports a failure by a null result and the caller's problem list, while
        // GetStageData turns the same failure into an empty map and a log entry.
        EXPECT_EQ(data.LoadStageData(9, 2, problems), nullptr);
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].table, c.table);
        EXPECT_EQ(problems[0].line, c.line);
        EXPECT_EQ(problems[0].column, c.column);
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
        // The capture starts after the direct load, so the text checked below comes from
        // GetStageData alone.
        engine::ScopedLogCapture log;
        EXPECT_TRUE(data.GetStageData(9, 2).empty());
        EXPECT_TRUE(log.Contains(c.table)) << log.Text();
    }
    engine::ScopedLogCapture log;
    // A stage without any schedule file ends the same way as a broken one, and the log names the
    // path that was tried.
    EXPECT_TRUE(data.GetStageData(9, 77).empty());
    EXPECT_TRUE(log.Contains("Stage/Phase9/Stage77")) << log.Text();
}

}  // namespace
