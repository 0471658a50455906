// Reading one row of its table.
#include "game/data/MonsterData.h"

#include "game/data/TableRow.h"

// One bad cell drops the whole enemy kind. BaseSpeed alone is read with a factor, 0.1, so it
// differs from its raw cell.
std::optional<MonsterData> MonsterData::Read(TableRow& row) {
    MonsterData d;
    row.Int("index", d.index);
    row.String("Name", d.Name);
    row.Int("Hp", d.Hp);
    row.Int("HP_Increase", d.HP_Increase);
    row.Scaled("BaseSpeed", 0.1f, d.BaseSpeed);
    row.Flag("Air", d.bFlying);
    if (!row.Ok()) {
        return std::nullopt;
    }
    return d;
}
