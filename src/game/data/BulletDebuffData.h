// One debuff kind of the table "BulletData": how long its effect ticks and lasts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TableRow;

struct BulletDebuffData {
    std::int32_t bulletType = 0;  // key; a BULLET_TYPE value
    float continuousTime = 0;
    float during = 0;

    /// The record in one table row; nullopt when a cell is missing or of the wrong kind.
    [[nodiscard]] static std::optional<BulletDebuffData> Read(TableRow& row);
};
