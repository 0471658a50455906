// The enemies: one creature per monster name (slimes, walkers, fliers and four-legged beasts),
// each in four facings with three walking frames, and the ghost left where an enemy falls.
#pragma once

#include <string_view>

#include "Image.h"

namespace assetgen {

class MonsterArt {
  public:
    /// Picture size in pixels (an enemy's image is this many canvas units across).
    static constexpr int kSize = 150;

    /// Monster `name` facing `facing` ("front" = walking down the screen, "back", "left",
    /// "right") in walking frame `frame` (0..2). Unknown names get a creature made from the
    /// name; `flying` picks a winged one for them.
    [[nodiscard]] static Image Draw(std::string_view name, bool flying, std::string_view facing,
                                    int frame);
    /// The ghost, frame 0..2.
    [[nodiscard]] static Image Ghost(int frame);
};

}  // namespace assetgen
