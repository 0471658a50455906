// The shipped tables keep the promises the game's design relies on beyond what loading checks:
// every attack kind in use and workable, a starter deck that can fight, rising enemy totals,
// shop draws that can always be made.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "game/data/ConstValue.h"
#include "game/data/DataTable.h"
#include "game/player/SaveNotices.h"

namespace {

class GameTablesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        table = new DataTable();
        DataProblems problems;
        loaded = table->LoadEveryTable(problems);
        for (const DataProblem& p : problems)
            ADD_FAILURE() << p.ToString();
    }
    static void TearDownTestSuite() {
        delete table;
        table = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(loaded); }

    // Enemies scheduled per stage, in stage order.
    static std::vector<int> EnemyTotals() {
        std::vector<int> totals;
        for (const auto& [index, stage] : table->dic_StageData) {
            int count = 0;
            for (const auto& [second, wave] : table->GetStageData(stage.chapter, index + 1))
                count += static_cast<int>(wave.EnemyArray.size());
            totals.push_back(count);
        }
        return totals;
    }

    static inline DataTable* table = nullptr;
    static inline bool loaded = false;
};

TEST_F(GameTablesTest, TankKindsFollowTheKindNumbersAndTheirSprites) {
    ASSERT_EQ(table->dic_TankBaseData.size(), ConstValue::TankNameArray.size());
    int kind = 0;
    for (const auto& [key, tank] : table->dic_TankBaseData) {
        EXPECT_EQ(key, kind);
        EXPECT_EQ(tank.imageStr, "unit_" + std::string(ConstValue::TankNameArray[kind]) + "_front");
        ++kind;
    }
}

TEST_F(GameTablesTest, EveryAttackKindIsUsedAndCanTakeEffect) {
    std::set<BULLET_TYPE> used;
    for (const auto& [kind, tank] : table->dic_TankBaseData) {
        used.insert(tank.bulletTypeA);
        SCOPED_TRACE(tank.tankName);
        switch (tank.bulletTypeA) {
            case BULLET_TYPE::DISTANCE:
                // The distance to the target is only measured for a locked-on target; without
                // it every shot would deal nothing.
                EXPECT_EQ(tank.SearchingTarget, SERCHING_TARGET::ONE_TARGET);
                break;
            case BULLET_TYPE::MOVE_DECREASE:
            case BULLET_TYPE::RIGIDSHOT:
                // A slow or a stun takes effect at once only with no tick interval.
                EXPECT_EQ(tank.continuousTime, -1);
                EXPECT_GT(tank.during, 0.0f);
                break;
            case BULLET_TYPE::CONTINUOUS:
                EXPECT_GT(tank.continuousTime, 0);
                EXPECT_GE(tank.during, static_cast<float>(tank.continuousTime));
                break;
            case BULLET_TYPE::WIND:
                EXPECT_GT(tank.Skill_First, 0.0f);  // seconds between tornadoes
                EXPECT_GT(tank.during, 0.0f);
                break;
            case BULLET_TYPE::SATELLITE:
                EXPECT_GT(tank.during, 0.0f);
                break;
            default:
                break;
        }
        if (tank.bulletTypeA != BULLET_TYPE::BUFF_ATTACK) {
            EXPECT_GT(tank.baseAttack, 0);
        }
    }
    for (int value = 0; value <= static_cast<int>(BULLET_TYPE::ATTACKSPEED); ++value) {
        auto type = static_cast<BULLET_TYPE>(value);
        if (type != BULLET_TYPE::NONE) {
            EXPECT_TRUE(used.count(type)) << "attack kind " << value;
        }
    }
}

TEST_F(GameTablesTest, StarterDeckFightsGroundAndAir) {
    int attackers = 0, antiAir = 0;
    for (int kind : ConstValue::INIT_INVEN_TANK_INDEX) {
        const TankBaseData* tank = table->GetTankData(kind);
        ASSERT_NE(tank, nullptr);
        if (tank->bulletTypeA == BULLET_TYPE::BUFF_ATTACK)
            continue;
        ++attackers;
        if (tank->tanktype == TANKTYPE::ENEMY_FLY)
            ++antiAir;
    }
    EXPECT_GE(attackers, 4);
    EXPECT_GE(antiAir, 2);
}

TEST_F(GameTablesTest, EnemyTotalsRiseFromAboutTwentyToAboveEighty) {
    std::vector<int> totals = EnemyTotals();
    ASSERT_EQ(totals.size(), 60u);
    EXPECT_GE(totals.front(), 15);
    EXPECT_LE(totals.front(), 25);
    EXPECT_GT(totals.back(), 80);
    std::map<int, int> perChapter;
    for (const auto& [index, stage] : table->dic_StageData)
        perChapter[stage.chapter] += totals[index];
    ASSERT_EQ(perChapter.size(), 3u);
    EXPECT_LT(perChapter[1], perChapter[2]);
    EXPECT_LT(perChapter[2], perChapter[3]);
}

TEST_F(GameTablesTest, SchedulesEndBeforeTheLastSpawnSecond) {
    for (const auto& [index, stage] : table->dic_StageData) {
        for (const auto& [second, wave] : table->GetStageData(stage.chapter, index + 1)) {
            if (!wave.EnemyArray.empty()) {
                EXPECT_LE(static_cast<float>(second), ConstValue::MOSTER_APPEAR_TIME)
                    << "stage " << index;
            }
        }
    }
}

TEST_F(GameTablesTest, DailyShopDrawsAreNeverEmpty) {
    // Gold and gem offers draw whole steps of 10000 and 10 from [min / step, (max + 1) / step);
    // piece offers draw min..max.
    for (const auto& [index, row] : table->dic_StoreData) {
        if (row.tapType != 1)
            continue;
        SCOPED_TRACE("store row " + std::to_string(index));
        auto type = static_cast<ConstValue::SHOP_SALE_TYPE>(row.saleType);
        int step = type == ConstValue::SHOP_SALE_TYPE::GOLD  ? 10000
                   : type == ConstValue::SHOP_SALE_TYPE::GEM ? 10
                                                             : 0;
        if (step > 0) {
            EXPECT_GE(row.valueMin / step, 1);
            EXPECT_GT((row.valueMax + 1) / step, row.valueMin / step);
        } else {
            EXPECT_GE(row.valueMin, 1);
            EXPECT_GE(row.valueMax, row.valueMin);
        }
    }
}

TEST_F(GameTablesTest, EveryLevelNeedsSomeExperience) {
    // The world screen divides by the experience a level needs.
    for (const auto& [level, row] : table->dic_LevelData)
        EXPECT_GT(row.userExp, 0) << level;
}

}  // namespace

namespace {

// The save notices carry their English text for a start whose tables did not load: it must be
// the table's, and the texts about one save must name it.
TEST_F(GameTablesTest, SaveNoticesHaveTheirTextsInTheTableAndBuiltIn) {
    const std::pair<std::string_view, bool> notices[] = {
        {SaveNotices::kWriteFailed, false},
        {SaveNotices::kNewerVersion, false},
        {SaveNotices::kRestored, true},
        {SaveNotices::kReset, true},
    };
    for (const auto& [key, namesTheFile] : notices) {
        const LocalizeData* text = table->dic_Localize.find(std::string(key));
        ASSERT_NE(text, nullptr) << key;
        EXPECT_EQ(text->eng, SaveNotice::BuiltIn(key)) << key;
        EXPECT_FALSE(text->kor.empty()) << key;
        const SaveNotice notice{std::string(key), "BaseData.bin"};
        const std::string shown = notice.Text(table);
        EXPECT_EQ(shown.find("BaseData.bin") != std::string::npos, namesTheFile) << shown;
        EXPECT_EQ(notice.Text(nullptr), shown) << key;
    }
}

}  // namespace
