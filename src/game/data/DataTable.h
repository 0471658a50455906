// Every static table of the game in memory, read once at start-up from the CSV resources, with
// the lookups the game uses; and the enemy schedule of one stage, read when a battle starts.
//
// Loading is strict: a missing table, a missing column, a cell of the wrong kind, an unparsable
// list part or a duplicate key is a data error. Each error names the table, the row (its line
// in the file) and the column. The game's start-up load stops at the first table with errors;
// the data check reads on through every table so that it can list every problem.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/OrderedMap.h"
#include "game/data/BulletDebuffData.h"
#include "game/data/CSVReader.h"
#include "game/data/DailyLoginGiftData.h"
#include "game/data/DataProblem.h"
#include "game/data/E_LocalizeKey.h"
#include "game/data/LevelData.h"
#include "game/data/LocalizeData.h"
#include "game/data/MonsterData.h"
#include "game/data/PieceData.h"
#include "game/data/RandomPieceRewardData.h"
#include "game/data/RewardPieceData.h"
#include "game/data/StageData.h"
#include "game/data/StageMonsterAppearData.h"
#include "game/data/StoreData.h"
#include "game/data/TankBaseData.h"
#include "game/data/WorldMapData.h"

class DataTable {
  public:
    using StageSchedule = engine::OrderedMap<std::int32_t, StageMonsterAppearData>;

    /// The twelve start-up tables, in the order LoadData reads them.
    static constexpr std::array<std::string_view, 12> kTableNames = {
        "TankBaseData", "StageData",       "BulletData", "Localization",   "WorldMapData",
        "ExpUserLevel", "MonsterBaseData", "TankPiece",  "DailyLoginGift", "TankPieceRandomReward",
        "Store",        "RewardPiece"};

    // Working rows of the table being converted; empty after loading.
    CSVTable dic_Temp;
    // The tables, in table row order. Never changed after loading; records handed out are shared.
    engine::OrderedMap<std::int32_t, TankBaseData> dic_TankBaseData;
    engine::OrderedMap<std::int32_t, StageData> dic_StageData;
    engine::OrderedMap<std::int32_t, BulletDebuffData> dic_BulletData;
    engine::OrderedMap<std::string, LocalizeData> dic_Localize;
    engine::OrderedMap<std::int32_t, WorldMapData> dic_WorldMapData;
    engine::OrderedMap<std::int32_t, LevelData> dic_LevelData;
    engine::OrderedMap<std::int32_t, MonsterData> dic_MonsterData;
    engine::OrderedMap<std::int32_t, PieceData> dic_PieceLevelData;
    engine::OrderedMap<std::int32_t, DailyLoginGiftData> dic_DailyGiftData;
    engine::OrderedMap<std::int32_t, RandomPieceRewardData> dic_PieceRandomReward;
    engine::OrderedMap<std::int32_t, StoreData> dic_StoreData;
    engine::OrderedMap<std::int32_t, RewardPieceData> dic_RewardPieceData;

    /// Reads the twelve tables in kTableNames order through the shared resource loader. Stops
    /// at the first table with a data error: returns false with every error of that table
    /// logged (one line each) and kept in Problems(); the tables before it stay loaded.
    bool LoadData();
    /// Reads all twelve tables, going on past tables with errors; every error is appended to
    /// `problems`. True when there was none.
    bool LoadEveryTable(DataProblems& problems);
    /// The errors of the last LoadData (empty after a clean load).
    [[nodiscard]] const DataProblems& Problems() const { return _problems; }

    /// The enemy schedule of one stage, second -> monsters, from "Stage/Phase{phaseNum}/Stage{NN}"
    /// (NN = stageNum with at least two digits). The map is this table's own, cleared and
    /// refilled by every call. On a data error the errors are logged and the map is left empty.
    const StageSchedule& GetStageData(int phaseNum, int stageNum);
    /// GetStageData's reading, with the errors appended to `problems` instead of logged: the
    /// filled map, or nullptr when there was an error (the map is then empty).
    const StageSchedule* LoadStageData(int phaseNum, int stageNum, DataProblems& problems);
    /// "Stage/Phase1/Stage03" for phase 1, stage 3: the schedule's table name.
    [[nodiscard]] static std::string StageTableName(int phaseNum, int stageNum);

    /// The lookups answer nullptr (nothing) for an absent key. Pointers stay valid while the
    /// table lives; the records must not be changed through them.
    [[nodiscard]] const RandomPieceRewardData* GetPieceRandomReward(int index) const;
    [[nodiscard]] const DailyLoginGiftData* GetDailyGift(int day) const;
    /// A copy of tank kind `index` at tank level `level`: attack raised by Attack_LevelUp and
    /// speed by increaseSpeed (truncated toward zero) for each level above 1; nullopt when the
    /// kind does not exist.
    [[nodiscard]] std::optional<TankBaseData> GetTankBaseDataOfLevel(int index, int level) const;
    [[nodiscard]] const MonsterData* GetEnemies(int index) const;
    [[nodiscard]] const TankBaseData* GetTankData(int eIndex) const;
    /// The English text filed under the member's name; empty when there is none.
    [[nodiscard]] std::string GetText(E_LocalizeKey key) const;
    /// The English text filed under `key`; empty when there is none (never the key itself).
    [[nodiscard]] std::string GetText(std::string_view key) const;

  private:
    bool Load(DataProblems& problems, bool stopAtFirstBadTable);
    bool LoadTable(std::string_view name, DataProblems& problems);
    bool ReadRows(std::string_view name, DataProblems& problems);
    void Clear();

    StageSchedule dic_StageMonsterAppearData;
    DataProblems _problems;
};
