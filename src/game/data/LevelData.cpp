// Reading one row of its table.
#include "game/data/LevelData.h"

#include "game/data/TableRow.h"

// Ok is tested once after the four reads, so one bad cell discards the whole level, not just its
// field.
std::optional<LevelData> LevelData::Read(TableRow& row) {
    LevelData d;
    row.Int("userLevel", d.level);
    row.Int("userExp", d.userExp);
    row.Int("levelUpGold", d.levelUpGold);
    row.Int("levelUpGem", d.levelUpGem);
    if (!row.Ok()) {
        return std::nullopt;
    }
    return d;
}
