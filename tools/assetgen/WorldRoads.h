// The road painted on the world map pages runs through the page's stage buttons: it is read from
// the page template, whose layout groups ("StageButtonGroupPattern{n}") place the buttons.
#pragma once

#include <filesystem>
#include <vector>

#include "Shape.h"

namespace assetgen {

/// One page of the map for its road: the points its road passes through in its own units
/// (origin at the page centre, y up) and its height. A page without points has no road.
struct RoadPage {
    std::vector<Vec2> points;
    float height = 0;
};

/// The points page `page` of `pages` (bottom page first) draws its road through: its own, with
/// the last two of the page below and the first two of the page above moved into its units.
/// Drawn as one smooth curve through four points at a time, the roads of two neighbouring
/// pages then run into one another where the pages meet. Beside a page without a road the
/// road ends at its last point.
[[nodiscard]] std::vector<Vec2> RoadAcross(const std::vector<RoadPage>& pages, std::size_t page);

/// The stage slots of each layout group of the page template, in button order; in page units
/// (1080 x 2560, origin at the page centre, y up). Empty when the template cannot be read
/// (logged, naming the file); pages are then drawn with a road up their middle.
[[nodiscard]] std::vector<std::vector<Vec2>> ReadWorldRoads(const std::filesystem::path& assets);

}  // namespace assetgen
