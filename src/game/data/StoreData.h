// One shop offer of the table "Store": slot, sale kind, amount range, price and tab.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TableRow;

struct StoreData {
    std::int32_t index = 0;     // key
    std::int32_t slotPos = 0;   // daily-sale slot number from 1
    std::int32_t saleType = 0;  // a ConstValue::SHOP_SALE_TYPE value
    std::int32_t valueMin = 0;
    std::int32_t valueMax = 0;
    std::int64_t price = 0;      // gold per unit
    std::int32_t pieceType = 0;  // RandomPieceRewardData index for piece offers
    std::int32_t tapType = 0;    // shop tab: 0 none, 1 daily sale, 2 gold, 3 gems

    /// The record in one table row; nullopt when a cell is missing or of the wrong kind.
    [[nodiscard]] static std::optional<StoreData> Read(TableRow& row);
};
