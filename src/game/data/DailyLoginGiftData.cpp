// Reading one row of its table.
#include "game/data/DailyLoginGiftData.h"

#include "game/data/TableRow.h"

// Reads every cell before the single Ok() test at the end, so a row with a failed cell is dropped
// whole instead of handed on half filled.
std::optional<DailyLoginGiftData> DailyLoginGiftData::Read(TableRow& row) {
    DailyLoginGiftData d;
    row.Int("index", d.index);
    row.Int("redgem", d.redgem);
    row.Int("fuel", d.fuel);
    row.DecimalText("gold", d.gold);
    row.Int("randomPieceNumber", d.randomPieceNumber);
    row.Int("pieceType", d.pieceType);
    if (!row.Ok()) {
        return std::nullopt;
    }
    return d;
}
