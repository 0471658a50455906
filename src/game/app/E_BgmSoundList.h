// The music tracks, in the order of SoundController::bgmList; a battle of chapter c plays c + 1.
#pragma once

#include <cstdint>

enum class E_BgmSoundList : std::int32_t {
    Intro = 0,
    World = 1,
    Phase1 = 2,
    Phase2 = 3,
    Phase3 = 4,
    None = 5,
};
