// One enemy kind of the table "MonsterBaseData": sprite name, hit points, speed, flying.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TableRow;

struct MonsterData {
    std::int32_t index = 0;  // key
    std::string Name;        // the name part of its sprite names
    std::int32_t Hp = 0;
    std::int32_t HP_Increase = 0;  // a level L enemy has Hp + L x HP_Increase hit points
    float BaseSpeed = 0;
    bool bFlying = false;

    /// The record in one table row; nullopt when a cell is missing or of the wrong kind.
    [[nodiscard]] static std::optional<MonsterData> Read(TableRow& row);
};
