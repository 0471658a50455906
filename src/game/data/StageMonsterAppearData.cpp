// Reading one second of an enemy schedule from its table row.
#include "game/data/StageMonsterAppearData.h"

#include <string>

#include "engine/text/RegexSplit.h"
#include "game/data/NumberText.h"
#include "game/data/TableRow.h"

// Builds the schedule entry for one second: the kind of the cell decides whether the monsters come
// from a split text or from a single number. A fault recorded on the way makes the whole row yield
// nullopt.
std::optional<StageMonsterAppearData> StageMonsterAppearData::Read(TableRow& row) {
    StageMonsterAppearData d;
    row.Int("index", d.second);
    if (const CSVValue* cell = row.Cell("Enemy")) {
        if (const auto* text = std::get_if<std::string>(cell)) {
            const std::vector<std::string> parts = engine::Split(*text, ';');
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (parts[i].empty()) {
                    continue;
                }
                std::int32_t monster = 0;
                if (!TryParseInt32(parts[i], monster)) {
                    // The part number counts empty parts too: in "3;;x" the fault is reported as
                    // part 3.
                    row.Problem("Enemy", "part " + std::to_string(i + 1) + " (\"" + parts[i] +
                                             "\") of the list \"" + *text +
                                             "\" is not a whole number");
                    // One bad part is enough to drop the row, so later parts are not tried.
                    break;
                }
                d.EnemyArray.push_back(monster);
            }
        } else if (const auto* whole = std::get_if<std::int32_t>(cell)) {
            d.EnemyArray.push_back(*whole);
        }
    }
    if (!row.Ok()) {
        return std::nullopt;
    }
    return d;
}
