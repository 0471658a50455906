// Short sounds: tank fire and hit sounds chosen by what their names say (cannon, bow, laser,
// hit_ice, ...), the tornado's wind, and the interface effects.
#pragma once

#include <string_view>

#include "SoundBuffer.h"

namespace assetgen {

class SoundArt {
  public:
    /// The tank sound `name` from the tank table (fire or hit). Names the generator has no
    /// recipe for get a shot or an impact of their own made from the name.
    [[nodiscard]] static SoundBuffer Tank(std::string_view name);
    /// The wind tank's tornado: a long, eerie gust.
    [[nodiscard]] static SoundBuffer SpookyWind();
    /// Interface effect `name` ("ButtonClick", "TankSeat", "CountDown", "LevelUp", "Reward",
    /// "StageClear", "StageFail"); a click for an unknown name.
    [[nodiscard]] static SoundBuffer Interface(std::string_view name);
};

}  // namespace assetgen
