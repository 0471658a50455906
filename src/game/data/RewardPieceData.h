// A range of tank pieces of one kind (table "RewardPiece"), drawn min to max inclusive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TableRow;

struct RewardPieceData {
    std::int32_t index = 0;      // key
    std::int32_t pieceType = 0;  // the tank kind whose pieces are granted
    std::int32_t min = 0;
    std::int32_t max = 0;

    /// The record in one table row; nullopt when a cell is missing or of the wrong kind.
    [[nodiscard]] static std::optional<RewardPieceData> Read(TableRow& row);
};
