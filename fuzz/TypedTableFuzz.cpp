// Fuzzes the typed reads of table rows without files: the first byte picks a record type, the
// rest is a table's text. Every row either reads into a record with no problem noted, or is
// refused with problems that name the table and the row's line; a cell read of one kind agrees
// with the cell's own kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/BulletDebuffData.h"
#include "game/data/CSVReader.h"
#include "game/data/DailyLoginGiftData.h"
#include "game/data/LevelData.h"
#include "game/data/LocalizeData.h"
#include "game/data/MonsterData.h"
#include "game/data/PieceData.h"
#include "game/data/RandomPieceRewardData.h"
#include "game/data/RewardPieceData.h"
#include "game/data/StageData.h"
#include "game/data/StageMonsterAppearData.h"
#include "game/data/StoreData.h"
#include "game/data/TableRow.h"
#include "game/data/TankBaseData.h"
#include "game/data/WorldMapData.h"
#include "support/FuzzCheck.h"

namespace {

using fuzz::Check;

constexpr std::string_view kTable = "FuzzTable";

// Reads the row as record type `pick`; true when a record came out.
bool ReadAs(std::size_t pick, TableRow& row, std::size_t position) {
    switch (pick) {
        case 0:
            return TankBaseData::Read(row).has_value();
        case 1:
            return StageData::Read(row).has_value();
        case 2:
            return BulletDebuffData::Read(row).has_value();
        case 3:
            return LocalizeData::Read(row).has_value();
        case 4:
            return WorldMapData::Read(row).has_value();
        case 5:
            return LevelData::Read(row).has_value();
        case 6:
            return MonsterData::Read(row).has_value();
        case 7:
            return PieceData::Read(row, position).has_value();
        case 8:
            return DailyLoginGiftData::Read(row).has_value();
        case 9:
            return RandomPieceRewardData::Read(row).has_value();
        case 10:
            return StoreData::Read(row).has_value();
        case 11:
            return RewardPieceData::Read(row).has_value();
        default:
            return StageMonsterAppearData::Read(row).has_value();
    }
}
constexpr std::size_t kRecordTypes = 13;

// Every cell read of every kind: each agrees with what the cell holds.
void ReadEveryKind(const CSVRow& source) {
    for (const auto& [column, cell] : source.cells) {
        DataProblems problems;
        TableRow row(kTable, source, problems);
        std::int32_t whole = 0;
        Check(row.Int(column, whole) == std::holds_alternative<std::int32_t>(cell));
        if (const auto* value = std::get_if<std::int32_t>(&cell)) {
            Check(whole == *value);
        }
        std::string text;
        Check(row.String(column, text) == std::holds_alternative<std::string>(cell));
        float decimal = 0;
        (void)row.Float(column, decimal);
        float scaled = 0;
        (void)row.Scaled(column, 0.1f, scaled);
        std::int64_t big = 0;
        (void)row.DecimalText(column, big);
        bool flag = false;
        (void)row.Flag(column, flag);
        std::vector<std::int16_t> list;
        if (row.Int16List(column, list)) {
            Check(!list.empty());
        }
        Check(row.Ok() == problems.empty());
        for (const DataProblem& problem : problems) {
            Check(problem.table == kTable && problem.line == source.line);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    if (size == 0) {
        return 0;
    }
    const std::size_t pick = data[0] % kRecordTypes;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const CSVTable table = CSVReader::Parse(text);
    std::size_t position = 0;
    for (const CSVRow& source : table) {
        DataProblems problems;
        TableRow row(kTable, source, problems);
        const bool read = ReadAs(pick, row, position++);
        Check(read == problems.empty());
        for (const DataProblem& problem : problems) {
            Check(problem.table == kTable && !problem.ToString().empty());
        }
        ReadEveryKind(source);
    }
    return 0;
}
