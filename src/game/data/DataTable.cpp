// Loading the start-up tables and the enemy schedules, and the table lookups.
#include "game/data/DataTable.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/text/StringFormat.h"
#include "game/data/TableRow.h"

namespace {

// Puts string keys in quotes so that an empty key or one with blanks stays visible in a message;
// number keys are printed plain.
template <class Key>
std::string KeyText(const Key& key) {
    if constexpr (std::is_same_v<Key, std::string>) {
        return "\"" + key + "\"";
    } else {
        return std::to_string(key);
    }
}

// Converts every working row with `read` and files the records under `keyOf`; a key met twice
// is an error on the later row, reported at `keyColumn`.
template <class Key, class Record, class ReadFn, class KeyFn>
void FileRows(std::string_view table, const CSVTable& rows, engine::OrderedMap<Key, Record>& map,
              const char* keyColumn, DataProblems& problems, ReadFn read, KeyFn keyOf) {
    // The records do not carry their line in the file, so the line of each key's first use is kept
    // here for the duplicate message.
    std::unordered_map<Key, int> firstLine;
    for (std::size_t position = 0; position < rows.size(); ++position) {
        TableRow row(table, rows[position], problems);
        std::optional<Record> record = read(row, position);
        if (!record) {
            // A row that could not be converted claims no key, so a later good row with the same
            // key is filed and not called a duplicate.
            continue;
        }
        const Key key = keyOf(*record);
        // emplace leaves an existing entry alone, so a third row with the same key is still
        // reported against the line of the first.
        const auto [it, added] = firstLine.emplace(key, row.Line());
        if (!added) {
            row.Problem(keyColumn, "the key " + KeyText(key) + " is already used on line " +
                                       std::to_string(it->second));
            continue;
        }
        map.insert(key, std::move(*record));
    }
}

// Gives Record::Read the two-argument form that FileRows calls; the row position is dropped
// because only TankPiece needs it.
template <class Record>
auto Plain() {
    return [](TableRow& row, std::size_t) { return Record::Read(row); };
}

// Keeps the low 32 bits, so 2147483648 becomes -2147483648 where signed 32-bit arithmetic would
// overflow.
std::int32_t WrapToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// A float truncated toward zero, saturating outside the 32-bit range (NaN gives 0).
std::int32_t TruncateToInt32(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2147483647 has no exact float, so the upper test compares with 2^31 using >=. The lower
    // limit -2^31 is exact and still fits, hence the strict < below. Without both tests the final
    // cast would be undefined for such values.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < -2147483648.0f) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

bool DataTable::LoadData() {
    _problems.clear();
    const bool ok = Load(_problems, true);
    for (const DataProblem& problem : _problems) {
        engine::Log::Error("data error: " + problem.ToString());
    }
    return ok;
}

// Leaves _problems alone, so Problems() goes on describing the last LoadData.
bool DataTable::LoadEveryTable(DataProblems& problems) {
    return Load(problems, false);
}

// The stage schedule is not emptied here; LoadStageData clears it itself on each call.
void DataTable::Clear() {
    dic_Temp.clear();
    dic_TankBaseData.clear();
    dic_StageData.clear();
    dic_BulletData.clear();
    dic_Localize.clear();
    dic_WorldMapData.clear();
    dic_LevelData.clear();
    dic_MonsterData.clear();
    dic_PieceLevelData.clear();
    dic_DailyGiftData.clear();
    dic_PieceRandomReward.clear();
    dic_StoreData.clear();
    dic_RewardPieceData.clear();
}

bool DataTable::Load(DataProblems& problems, bool stopAtFirstBadTable) {
    // Old records go first, so a failed reload cannot leave a mix of old and new tables. Pointers
    // from the lookups must not be kept across a reload.
    Clear();
    bool ok = true;
    for (const std::string_view name : kTableNames) {
        if (!LoadTable(name, problems)) {
            ok = false;
            if (stopAtFirstBadTable) {
                break;
            }
        }
    }
    // Clearing alone may keep the memory of the largest table; no start-up table is converted
    // after this point, so it is offered back.
    dic_Temp.clear();
    dic_Temp.shrink_to_fit();
    return ok;
}

bool DataTable::ReadRows(std::string_view name, DataProblems& problems) {
    std::optional<CSVTable> rows = CSVReader::Read(name);
    if (!rows) {
        problems.push_back(
            {std::string(name), 0, "",
             "the table is missing (no text resource \"CSV/" + std::string(name) + "\")"});
        dic_Temp.clear();
        return false;
    }
    dic_Temp = std::move(*rows);
    return true;
}

bool DataTable::LoadTable(std::string_view name, DataProblems& problems) {
    if (!ReadRows(name, problems)) {
        return false;
    }
    // The list may already hold errors of earlier tables, so success is judged by whether it grew
    // and not by whether it is empty.
    const std::size_t before = problems.size();
    // An alias, not a copy: dic_Temp must stay filled until the test for an empty table below has
    // been made.
    const CSVTable& rows = dic_Temp;
    if (name == "TankBaseData") {
        dic_TankBaseData.clear();
        FileRows(name, rows, dic_TankBaseData, "index", problems, Plain<TankBaseData>(),
                 [](const TankBaseData& d) { return d.tankindex; });
    } else if (name == "StageData") {
        dic_StageData.clear();
        FileRows(name, rows, dic_StageData, "stage", problems, Plain<StageData>(),
                 [](const StageData& d) { return d.stageIndex; });
    } else if (name == "BulletData") {
        dic_BulletData.clear();
        FileRows(name, rows, dic_BulletData, "BulletType", problems, Plain<BulletDebuffData>(),
                 [](const BulletDebuffData& d) { return d.bulletType; });
    } else if (name == "Localization") {
        dic_Localize.clear();
        FileRows(name, rows, dic_Localize, "key", problems, Plain<LocalizeData>(),
                 [](const LocalizeData& d) { return d.key; });
    } else if (name == "WorldMapData") {
        dic_WorldMapData.clear();
        FileRows(name, rows, dic_WorldMapData, "index", problems, Plain<WorldMapData>(),
                 [](const WorldMapData& d) { return d.index; });
    } else if (name == "ExpUserLevel") {
        dic_LevelData.clear();
        FileRows(name, rows, dic_LevelData, "userLevel", problems, Plain<LevelData>(),
                 [](const LevelData& d) { return d.level; });
    } else if (name == "MonsterBaseData") {
        dic_MonsterData.clear();
        FileRows(name, rows, dic_MonsterData, "index", problems, Plain<MonsterData>(),
                 [](const MonsterData& d) { return d.index; });
    } else if (name == "TankPiece") {
        dic_PieceLevelData.clear();
        // There is no key column to name here: PieceData::Read gets the row's position as well as
        // its cells, and the empty column name leaves the column out of a duplicate message.
        FileRows(
            name, rows, dic_PieceLevelData, "", problems,
            [](TableRow& row, std::size_t position) { return PieceData::Read(row, position); },
            [](const PieceData& d) { return d.level; });
    } else if (name == "DailyLoginGift") {
        dic_DailyGiftData.clear();
        FileRows(name, rows, dic_DailyGiftData, "index", problems, Plain<DailyLoginGiftData>(),
                 [](const DailyLoginGiftData& d) { return d.index; });
    } else if (name == "TankPieceRandomReward") {
        dic_PieceRandomReward.clear();
        FileRows(name, rows, dic_PieceRandomReward, "index", problems,
                 Plain<RandomPieceRewardData>(),
                 [](const RandomPieceRewardData& d) { return d.index; });
    } else if (name == "Store") {
        dic_StoreData.clear();
        FileRows(name, rows, dic_StoreData, "index", problems, Plain<StoreData>(),
                 [](const StoreData& d) { return d.index; });
    } else if (name == "RewardPiece") {
        dic_RewardPieceData.clear();
        FileRows(name, rows, dic_RewardPieceData, "index", problems, Plain<RewardPieceData>(),
                 [](const RewardPieceData& d) { return d.index; });
    } else {
        // A name added to kTableNames without a branch in this chain ends here, so the two have to
        // be changed together.
        problems.push_back({std::string(name), 0, "", "not a table of the game"});
    }
    // Every table of the game is needed: an empty file or a header alone would leave the map
    // without stages or the battle without tanks, failing much later without a word.
    if (problems.size() == before && rows.empty()) {
        problems.push_back({std::string(name), 0, "",
                            "the table holds no rows (the file is empty or has only its header); "
                            "the game cannot be played without them"});
    }
    dic_Temp.clear();
    // On false the rows that did convert stay in their map. LoadEveryTable goes on with them, so
    // the data check can still examine the good rows of a faulty table.
    return problems.size() == before;
}

std::string DataTable::StageTableName(int phaseNum, int stageNum) {
    // Only the stage number is padded: phase 2, stage 7 gives "Stage/Phase2/Stage07", and stage 12
    // gives "Stage12".
    return engine::Format("Stage/Phase{0}/Stage{1:D2}", phaseNum, stageNum);
}

const DataTable::StageSchedule* DataTable::LoadStageData(int phaseNum, int stageNum,
                                                         DataProblems& problems) {
    // Cleared before the read, so a missing schedule cannot leave the waves of the previous stage
    // behind. A map returned by an earlier call is this same object and changes with it.
    dic_StageMonsterAppearData.clear();
    const std::string name = StageTableName(phaseNum, stageNum);
    std::optional<CSVTable> rows = CSVReader::Read(name);
    if (!rows) {
        problems.push_back(
            {name, 0, "", "the schedule is missing (no text resource \"CSV/" + name + "\")"});
        return nullptr;
    }
    const std::size_t before = problems.size();
    // Unlike LoadTable, this accepts a schedule without rows and returns an empty map, not
    // nullptr; DataValidator reports that case.
    FileRows(name, *rows, dic_StageMonsterAppearData, "index", problems,
             Plain<StageMonsterAppearData>(),
             [](const StageMonsterAppearData& d) { return d.second; });
    if (problems.size() != before) {
        // One bad row discards the whole schedule, so a battle is not run with only part of its
        // waves.
        dic_StageMonsterAppearData.clear();
        return nullptr;
    }
    return &dic_StageMonsterAppearData;
}

const DataTable::StageSchedule& DataTable::GetStageData(int phaseNum, int stageNum) {
    // A list of its own keeps schedule errors out of Problems(), which belongs to the start-up
    // load.
    DataProblems problems;
    if (LoadStageData(phaseNum, stageNum, problems) == nullptr) {
        for (const DataProblem& problem : problems) {
            engine::Log::Error("data error: " + problem.ToString());
        }
    }
    return dic_StageMonsterAppearData;
}

const RandomPieceRewardData* DataTable::GetPieceRandomReward(int index) const {
    return dic_PieceRandomReward.find(index);
}

const DailyLoginGiftData* DataTable::GetDailyGift(int day) const {
    return dic_DailyGiftData.find(day);
}

std::optional<TankBaseData> DataTable::GetTankBaseDataOfLevel(int index, int level) const {
    const TankBaseData* row = dic_TankBaseData.find(index);
    if (row == nullptr) {
        return std::nullopt;
    }
    // The level is applied to a copy because the table's record is shared by every lookup.
    TankBaseData copy = *row;
    // Level 1 gives 0 steps and so the plain table values. With baseAttack 100 and Attack_LevelUp
    // 12, level 4 gives 3 steps and an attack of 136.
    const std::int64_t steps = static_cast<std::int64_t>(level) - 1;
    // Integer steps wrap like the game's 32-bit arithmetic instead of overflowing.
    copy.baseAttack = WrapToInt32(copy.baseAttack + copy.Attack_LevelUp * steps);
    // The total gain is truncated, not the gain of each level: increaseSpeed 0.4 at level 4 is 0.4
    // * 3 = 1.2 and adds 1, where truncating level by level would add 0.
    const std::int32_t speedGain = TruncateToInt32(copy.increaseSpeed * static_cast<float>(steps));
    copy.baseSpeed = WrapToInt32(static_cast<std::int64_t>(copy.baseSpeed) + speedGain);
    return copy;
}

const MonsterData* DataTable::GetEnemies(int index) const {
    return dic_MonsterData.find(index);
}

const TankBaseData* DataTable::GetTankData(int eIndex) const {
    return dic_TankBaseData.find(eIndex);
}

std::string DataTable::GetText(E_LocalizeKey key) const {
    const std::string_view name = NameOf(key);
    // An empty name is answered at once, so a table row with an empty key could not supply a text
    // for it.
    return name.empty() ? std::string() : GetText(name);
}

std::string DataTable::GetText(std::string_view key) const {
    const LocalizeData* text = dic_Localize.find(std::string(key));
    return text != nullptr ? text->eng : std::string();
}
