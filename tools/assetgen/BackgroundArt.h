// Backgrounds: the battlefield of each chapter at three times of a battle, and the world map's
// pages (the base at the bottom, one page of terrain per chapter, the open sky at the top).
#pragma once

#include <vector>

#include "BattleRoad.h"
#include "Image.h"

namespace assetgen {

class BackgroundArt {
  public:
    /// Battle backgrounds are drawn at half the 1080 x 1920 design size; they are stretched to
    /// fill the screen and are soft enough for it.
    static constexpr int kStageWidth = 540;
    static constexpr int kStageHeight = 960;
    /// World map pages between the first and last are 1080 x 2560 on screen, drawn at half that.
    static constexpr int kPageWidth = 540;
    static constexpr int kPageHeight = 1280;
    /// The first and last pages are shown at their own size, full design width.
    static constexpr int kEndPageWidth = 1080;
    static constexpr int kEndPageHeight = 1920;

    /// Chapter `chapter` (from 1; themes repeat every three with a shift of hue), picture
    /// `k` (1 = the start of a battle, 3 = its last seconds), with the enemies' `road` drawn
    /// in the chapter's style: its edges, ruts, the arrows of the walking direction, the turn
    /// points and the gate where enemies appear.
    [[nodiscard]] static Image Stage(int chapter, int k, const BattleRoad& road);
    /// Half the road's width, in canvas units.
    static constexpr float kRoadHalfWidth = 44;
    /// A world map page of chapter `chapter` with the road through `road` (page units, see
    /// RoadAcross; the points beyond the page's edges shape the road where it leaves); its
    /// bottom and top edges fade to meet the pages of `belowChapter` and `aboveChapter`.
    [[nodiscard]] static Image WorldPage(int chapter, const std::vector<Vec2>& road,
                                         int belowChapter, int aboveChapter);
    /// Where the base page's own road runs: from below its bottom edge up its middle.
    [[nodiscard]] static std::vector<Vec2> BaseRoad();
    /// The first page: the player's base, with the road through `road` (page units).
    [[nodiscard]] static Image BasePage(const std::vector<Vec2>& road);
    /// The last page: the sky beyond the last chapter, its bottom edge fading from the ground
    /// of `belowChapter`'s page.
    [[nodiscard]] static Image SkyPage(int belowChapter);
};

}  // namespace assetgen
