// The road painted on the world map pages runs through the page's stage buttons: it is read from
// the page template, whose layout groups ("StageButtonGroupPattern{n}") place the buttons.
#pragma once

#include <filesystem>
#include <vector>

#include "Shape.h"

namespace assetgen {

/// The stage slots of each layout group of the page template, in button order; in page units
/// (1080 x 2560, origin at the page centre, y up). Empty when the template cannot be read
/// (logged, naming the file); pages are then drawn with a road up their middle.
[[nodiscard]] std::vector<std::vector<Vec2>> ReadWorldRoads(const std::filesystem::path& assets);

}  // namespace assetgen
