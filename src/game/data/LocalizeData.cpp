// Reading one row of its table.
#include "game/data/LocalizeData.h"

#include "game/data/TableRow.h"

// A bad cell in either language rejects the whole text, because Ok is tested only after all three
// reads.
std::optional<LocalizeData> LocalizeData::Read(TableRow& row) {
    LocalizeData d;
    row.String("key", d.key);
    row.String("english", d.eng);
    row.String("korean", d.kor);
    if (!row.Ok()) {
        return std::nullopt;
    }
    return d;
}
