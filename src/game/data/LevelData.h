// One player level of the table "ExpUserLevel": experience to leave it and the rewards for reaching
// it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TableRow;

struct LevelData {
    std::int32_t level = 0;  // key
    std::int32_t userExp = 0;
    std::int32_t levelUpGold = 0;
    std::int32_t levelUpGem = 0;

    /// The record in one table row; nullopt when a cell is missing or of the wrong kind.
    [[nodiscard]] static std::optional<LevelData> Read(TableRow& row);
};
