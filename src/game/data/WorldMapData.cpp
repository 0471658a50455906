// Reading one row of its table.
#include "game/data/WorldMapData.h"

#include "game/data/TableRow.h"

// Reads every cell before checking, so one pass over a bad row reports all of its faults.
std::optional<WorldMapData> WorldMapData::Read(TableRow& row) {
    WorldMapData d;
    row.Int("index", d.index);
    row.Int("endmap", d.endmap);
    row.String("chaptername", d.chapterName);
    if (!row.Ok()) {
        return std::nullopt;
    }
    return d;
}
