// The guide's pictures: each page shows its action the way it looks in the game, composed from
// the game's own icons, tanks and enemies (a tap on the next stage, a drag that merges two equal
// tanks, enemies on the road, stars by time, ...).
#pragma once

#include "Image.h"

namespace assetgen {

class GuideArt {
  public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 560;
    static constexpr int kPages = 10;

    /// Guide page `page` (1..10, in the order of the guide's texts).
    [[nodiscard]] static Image Page(int page);
};

}  // namespace assetgen
