// The title screen's pictures, in the style of the battle's: the battlefield with its road
// behind, a riveted steel badge with crossed barrels and a gold star under the game's name, a
// raised START button and the loading bar's frame and striped fill.
#pragma once

#include "BattleRoad.h"
#include "Image.h"

namespace assetgen {

class TitleArt {
  public:
    /// The first chapter's battlefield at dusk, half the design size like the battle's.
    [[nodiscard]] static Image Background(const BattleRoad& road);
    /// 1000 x 460: the badge the two title lines stand on.
    [[nodiscard]] static Image Logo();
    /// 560 x 180: the START button's face (the text is the scene's).
    [[nodiscard]] static Image StartButton();
    /// 900 x 56 and 880 x 36: the loading bar's frame and its fill.
    [[nodiscard]] static Image BarFrame();
    [[nodiscard]] static Image BarFill();
};

}  // namespace assetgen
