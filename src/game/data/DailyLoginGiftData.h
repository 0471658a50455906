// One day of the login-gift cycle (table "DailyLoginGift"): gems, fuel, gold and random pieces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TableRow;

struct DailyLoginGiftData {
    std::int32_t index = 0;  // key; day number from 0
    std::int32_t redgem = 0;
    std::int32_t fuel = 0;
    std::int64_t gold = 0;
    std::int32_t randomPieceNumber = 0;  // pieces of one random tank kind
    std::int32_t pieceType = 0;          // the RandomPieceRewardData that draws the kind

    /// The record in one table row; nullopt when a cell is missing or of the wrong kind.
    [[nodiscard]] static std::optional<DailyLoginGiftData> Read(TableRow& row);
};
