// The record of one tank on the grid, shared by the tank, its bullets, the debuffs it causes and
// its laser mover: a private copy of the kind's row, the battle-unique number and the merge level.
#pragma once

#include <cstdint>

#include "game/data/TankBaseData.h"

// Handed around by pointer. The grid owns every record it makes and keeps it for the life of the
// battle scene, because a mine, a tornado or a debuff may outlive its tank's time on the grid and
// keeps reading the record it was made with. When the battle is played again from its start
// (everything of the attempt before cleared), the grid fills the same records anew.
struct TankInfo {
    TankBaseData tankBaseData;         // a copy made when the record is created
    std::int32_t tankUniqIndex = 0;    // handed out by the grid; the key of buffs and debuffs
    std::int32_t tankMergeLv = 0;      // 0 for a new tank, +1 per merge; the label shows it + 1
    std::uint8_t mainBulletIndex = 0;  // not read

    TankInfo() = default;
    TankInfo(const TankBaseData& baseData, std::int32_t uniqIndex)
        : tankBaseData(baseData), tankUniqIndex(uniqIndex) {}
};
