// Where the portrait game picture sits in a window of another shape: the largest rectangle of the
// design's aspect, centred, with plain bars on the two other sides.
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/DisplayFit.h"

namespace engine {

/// A rectangle of whole pixels of the drawable area, origin bottom-left.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
    /// Half-open on the far edges, like pixel rows and columns.
    [[nodiscard]] bool Contains(Vec2 p) const {
        return p.x >= static_cast<float>(x) && p.x < static_cast<float>(x + width) &&
               p.y >= static_cast<float>(y) && p.y < static_cast<float>(y + height);
    }
    constexpr bool operator==(const Viewport&) const = default;
};

class Letterbox {
  public:
    /// The game's picture inside a drawable of `width` x `height` pixels: the whole drawable when
    /// its shape is the design's to within a pixel, else the largest centred rectangle of the
    /// design's aspect. An empty drawable (a minimised window) gives an empty viewport; a bad
    /// design size falls back to DisplayFit::kDesign.
    [[nodiscard]] static Viewport Fit(int width, int height,
                                      DisplaySize design = DisplayFit::kDesign);
};

}  // namespace engine
