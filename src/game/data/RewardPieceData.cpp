// Reading one row of its table.
#include "game/data/RewardPieceData.h"

#include "game/data/TableRow.h"

// Fills the record from four whole-number cells; all are read before the check, so each faulty one
// is reported.
std::optional<RewardPieceData> RewardPieceData::Read(TableRow& row) {
    RewardPieceData d;
    row.Int("index", d.index);
    row.Int("pieceIndex", d.pieceType);
    row.Int("min", d.min);
    row.Int("max", d.max);
    if (!row.Ok()) {
        return std::nullopt;
    }
    return d;
}
