// The interface sound effects, in the order of SoundController::effectList.
#pragma once

#include <cstdint>

enum class E_EffectSoundList : std::int32_t {
    ButtonClick = 0,
    TankSeat = 1,
    CountDown = 2,
    LevelUp = 3,
    Reward = 4,
    StageClear = 5,
    StageFail = 6,
};
