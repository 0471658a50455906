// One reward line (gold, gems, tank pieces, fuel or a whole tank) as the reward, stage and
// result popups show it.
#pragma once

#include <cstdint>

#include "game/data/ConstValue.h"

struct RewardItem {
    ConstValue::ITEM_TYPE type = ConstValue::ITEM_TYPE::GOLD;
    std::int32_t tankType = -1;   // the tank kind of a PIECE or TANK reward
    std::int64_t value = 0;       // the amount, or the lower end of a range
    std::int64_t valueMax = 0;    // the upper end of a range, or the drawn amount again
    std::int32_t starIndex = -1;  // 0..2: the star that earns it; -1: not tied to a star

    friend bool operator==(const RewardItem&, const RewardItem&) = default;
};
