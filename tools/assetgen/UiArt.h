// The interface sprites: button faces, currency and reward icons, unit-kind marks, panels,
// frames, bars, toggles, stars and the battle grid's marks.
#pragma once

#include <string_view>

#include "Image.h"

namespace assetgen {

class UiArt {
  public:
    /// The sprite `name` (one of the catalogue's interface names); empty for an unknown one.
    [[nodiscard]] static Image Sprite(std::string_view name);
    /// The tank-piece icon of one kind: a puzzle piece in the kind's colour with the tank on it.
    [[nodiscard]] static Image PieceIcon(std::string_view kind);
};

}  // namespace assetgen
