// The cost of one tank upgrade step (table "TankPiece"): pieces consumed and gold paid. The
// first row is the step to level 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

class TableRow;

struct PieceData {
    std::int32_t level = 0;  // key; not a column: the row's position in the table plus 2
    std::int32_t piece = 0;
    std::int64_t price = 0;

    /// The record in the row at `position` (from 0) of the table.
    [[nodiscard]] static std::optional<PieceData> Read(TableRow& row, std::size_t position);
};
