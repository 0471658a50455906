// One second of a stage's enemy schedule: the monsters to start in that second, in order.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class TableRow;

struct StageMonsterAppearData {
    std::int32_t second = 0;               // key; the battle second
    std::vector<std::int32_t> EnemyArray;  // monster indexes, in spawn order

    /// "index" is the second; "Enemy" is a text of ";"-separated monster indexes (empty parts
    /// skipped), a single whole number, or a decimal, which adds nothing.
    [[nodiscard]] static std::optional<StageMonsterAppearData> Read(TableRow& row);
};
