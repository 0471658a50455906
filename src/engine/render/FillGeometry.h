// The outline of a partly filled quad in the quad's own unit square, for the draw list to map
// onto the quad's corners and texture rectangle.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

/// A star-shaped polygon around points[0], drawn as a triangle fan from it. Coordinates are in
/// the unit square: (0, 0) the quad's bottom-left corner, (1, 1) its top-right.
struct FillShape {
    static constexpr int kMaxPoints = 7;
    std::array<Vec2, kMaxPoints> points{};
    int count = 0;  // 0 when nothing shows
};

class FillGeometry {
  public:
    /// The part of the unit square that `fill` shows; the amount is clamped to 0..1 and an
    /// unknown origin falls back to 0 (the caller logs). Amount 1 gives the whole square.
    [[nodiscard]] static FillShape Shape(const Fill& fill);

  private:
    [[nodiscard]] static FillShape Radial(float amount, int origin, bool clockwise);
};

}  // namespace engine
