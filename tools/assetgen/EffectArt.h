// Bullets (one per tank kind, pointing up the screen) and effect sprites: an explosion per tank
// kind, smoke, sparkles, buffs, the tornado, glows and rings for particles.
#pragma once

#include <string_view>

#include "Image.h"

namespace assetgen {

class EffectArt {
  public:
    /// The bullet of tank kind `kind` (short kind name), drawn pointing up.
    [[nodiscard]] static Image Bullet(std::string_view kind);
    /// The bullet's body alone, without the halo and trail that make it visible in play.
    [[nodiscard]] static Image BulletBody(std::string_view kind);
    /// The explosion where a bullet of kind `kind` hits.
    [[nodiscard]] static Image Explosion(std::string_view kind);
    /// The effect sprite `name` (one of the catalogue's effect names); empty for an unknown one.
    [[nodiscard]] static Image Effect(std::string_view name);
};

}  // namespace assetgen
