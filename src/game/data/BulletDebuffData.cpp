// Reading one row of its table.
#include "game/data/BulletDebuffData.h"

#include "game/data/TableRow.h"

// Reads all three cells into a fresh record and checks the row's state just once, after the last
// one.
std::optional<BulletDebuffData> BulletDebuffData::Read(TableRow& row) {
    BulletDebuffData d;
    row.Int("BulletType", d.bulletType);
    row.Float("continuousTime", d.continuousTime);
    row.Float("during", d.during);
    if (!row.Ok()) {
        return std::nullopt;
    }
    return d;
}
