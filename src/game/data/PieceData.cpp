// Reading one upgrade step from its table row.
#include "game/data/PieceData.h"

#include "game/data/TableRow.h"

std::optional<PieceData> PieceData::Read(TableRow& row, std::size_t position) {
    PieceData d;
    d.level = static_cast<std::int32_t>(position) + 2;
    row.Int("piece", d.piece);
    row.DecimalText("gold", d.price);
    if (!row.Ok()) {
        return std::nullopt;
    }
    return d;
}
