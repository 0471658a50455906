// Reading one weighted draw from its table row.
#include "game/data/RandomPieceRewardData.h"

#include "engine/text/StringFormat.h"
#include "game/data/TableRow.h"

std::optional<RandomPieceRewardData> RandomPieceRewardData::Read(TableRow& row) {
    RandomPieceRewardData d;
    row.Int("index", d.index);
    // Summed wide and wrapped to 32 bits like the game's integer sum; the data check reports
    // weights that do not fit.
    std::int64_t sum = 0;
    for (std::size_t k = 1; k < row.CellCount(); ++k) {
        std::int32_t weight = 0;
        if (row.Int(engine::Format("tank{0}", k), weight)) {
            d.rate.push_back(weight);
            sum += weight;
        }
    }
    d.randomMax = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
    if (!row.Ok()) {
        return std::nullopt;
    }
    return d;
}
