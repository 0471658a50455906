// What fills a shape: a solid colour, a gradient, or simple shading with a bevelled rim lit
// from the top left of the picture.
#pragma once

#include <functional>

#include "Image.h"

namespace assetgen {

/// Where a pixel lies, as a paint sees it.
struct PaintPoint {
    Vec2 local;      // the drawing's local units
    Vec2 pixel;      // the picture's pixels
    Vec2 unit;       // 0..1 across the shape's box on the picture (0, 0 = top left)
    float distance;  // to the shape's edge in pixels, negative inside
    Vec2 normal;     // outward edge direction in picture space, near the edge (see NormalReach)
};

class Paint {
  public:
    using Fn = std::function<Color(const PaintPoint&)>;

    /// A solid colour (straight alpha).
    Paint(Color solid);  // NOLINT(google-explicit-constructor): colours read as paints
    /// Any function of the point. The canvas works out edge normals for points within
    /// `normalReach` pixels inside the edge (0: never); further in, the normal is zero.
    Paint(Fn fn, float normalReach);

    /// From colour `a` at local point `from` to `b` at `to`.
    [[nodiscard]] static Paint Linear(Vec2 from, Vec2 to, Color a, Color b);
    /// From `top` to `bottom` across the shape's own height on the picture.
    [[nodiscard]] static Paint Vertical(Color top, Color bottom);
    /// From `inner` at local `centre` to `outer` at `radius` and beyond.
    [[nodiscard]] static Paint Radial(Vec2 centre, float radius, Color inner, Color outer);
    /// `base` a little lighter at the top and darker at the bottom, with a rim `bevelPx` wide
    /// that catches the light on its upper-left side and falls into shade on the other.
    [[nodiscard]] static Paint Shaded(Color base, float bevelPx = 4.0f, float strength = 1.0f);
    /// A button face: shaded, with a soft glossy band over its upper half.
    [[nodiscard]] static Paint Glossy(Color base, float bevelPx = 6.0f);

    [[nodiscard]] Color At(const PaintPoint& point) const { return _fn(point); }
    [[nodiscard]] float NormalReach() const { return _normalReach; }

  private:
    Fn _fn;
    float _normalReach = 0;
};

}  // namespace assetgen
