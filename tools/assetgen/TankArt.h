// The player's tanks: one look per kind (hull, running gear, turret and weapon, colours), drawn
// from above at a slight angle, weapon turned to one of the four facings.
#pragma once

#include <string_view>

#include "Image.h"

namespace assetgen {

class TankArt {
  public:
    /// Picture size in pixels (the grid block is this many canvas units across).
    static constexpr int kSize = 144;

    /// Kind `kind` (the short kind name, e.g. "cannon"; unknown names get a look of their
    /// own made from the name) with its weapon turned `turnDeg` clockwise from pointing up.
    [[nodiscard]] static Image Draw(std::string_view kind, float turnDeg);
    /// The kind's main colour (used by icons and explosions of the kind).
    [[nodiscard]] static Color KindColor(std::string_view kind);
    /// The kind's second colour.
    [[nodiscard]] static Color KindAccent(std::string_view kind);
};

/// A stable hash of a name, for looks and sounds of names the generator does not know.
[[nodiscard]] std::uint32_t NameHash(std::string_view name);

}  // namespace assetgen
