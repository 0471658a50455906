// Reading one row of its table.
#include "game/data/StoreData.h"

#include "game/data/TableRow.h"

// Reads one offer cell by cell and judges the row only at the end, so all its faults are reported.
std::optional<StoreData> StoreData::Read(TableRow& row) {
    StoreData d;
    row.Int("index", d.index);
    row.Int("position", d.slotPos);
    row.Int("saleType", d.saleType);
    row.Int("valueMin", d.valueMin);
    row.Int("valueMax", d.valueMax);
    // Int writes 32 bits, so the price passes through a local before it is widened.
    std::int32_t unitPrice = 0;
    if (row.Int("unitPrice", unitPrice)) {
        d.price = unitPrice;
    }
    row.Int("pieceType", d.pieceType);
    row.Int("tap", d.tapType);
    if (!row.Ok()) {
        return std::nullopt;
    }
    return d;
}
