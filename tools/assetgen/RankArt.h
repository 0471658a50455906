// The marks of a tank's merge level on the grid: a frame that grows behind the tank and a row
// of chevrons (levels 2 to 4) or stars (5 to 7) in front of it, so each level is told apart by
// shape and count, not by colour alone.
#pragma once

#include <string>

#include "Image.h"

namespace assetgen {

class RankArt {
  public:
    /// Pictures are the size of a grid cell, like the tanks'.
    static constexpr int kSize = 144;
    static constexpr int kLevels = 7;

    /// Sprite names in the tanks' atlas for merge level `level` (1 to 7).
    [[nodiscard]] static std::string FrameName(int level);
    [[nodiscard]] static std::string MarksName(int level);
    /// The frame drawn behind a tank of `level`: nothing at 1, then a ringed ground disc, a
    /// bracketed plate, and bronze, silver and gold frames with more points each time.
    [[nodiscard]] static Image Frame(int level);
    /// The marks drawn over the tank's lower edge: none at 1, one to three chevrons for 2 to 4,
    /// one to three stars for 5 to 7.
    [[nodiscard]] static Image Marks(int level);
};

}  // namespace assetgen
