// A buff a support tank files on a neighbouring tank: its kind, the receiver and its strength.
#pragma once

#include <cstdint>
#include <vector>

#include "game/data/GameEnums.h"

class MyTank;

struct BuffData {
    BULLET_TYPE bulletType = BULLET_TYPE::NORMAL;  // BUFF_ATTACK is the only kind made
    MyTank* target = nullptr;                      // the tank that receives it
    float buffValue = 0;                           // a fraction of the attack damage
    std::int32_t gradualValue = 0;                 // always 0
    std::vector<std::int64_t> EndTimeList;         // clock ticks; kept, not read

    BuffData() = default;
    BuffData(BULLET_TYPE pBulletType, MyTank* pTarget, float pBuffValue, std::int32_t pGradualValue)
        : bulletType(pBulletType),
          target(pTarget),
          buffValue(pBuffValue),
          gradualValue(pGradualValue) {}

    /// Appends now + addSecond (local clock ticks), keeping the five latest end times.
    void SetFinishTime(float addSecond);
};
