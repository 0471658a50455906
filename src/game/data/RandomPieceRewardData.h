// One weighted draw of a tank kind (table "TankPieceRandomReward"): the weight of each kind and
// their sum.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class TableRow;

struct RandomPieceRewardData {
    std::int32_t index = 0;          // key
    std::vector<std::int32_t> rate;  // rate[k] is the weight of tank kind k
    std::int32_t randomMax = 0;      // the sum of the weights

    /// Reads "index" and the weight columns "tank1", "tank2", ... (as many as the row has
    /// cells besides "index"); the column numbered k + 1 is the weight of tank kind k.
    [[nodiscard]] static std::optional<RandomPieceRewardData> Read(TableRow& row);
};
