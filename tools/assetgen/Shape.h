// A 2D shape given by its signed distance (negative inside), in the drawing's local units, with
// a bounding box; the factories and combinators the pictures are built from.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Image.h"

namespace assetgen {

/// An axis-aligned box, min inclusive.
struct Bounds {
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;

    [[nodiscard]] Bounds Union(const Bounds& o) const;
    [[nodiscard]] Bounds Grown(float by) const;
};

class Shape {
  public:
    using DistanceFn = std::function<float(Vec2)>;

    /// `distance` must be exact or an underestimate near the edge (for smooth edges); `bounds`
    /// must hold every point with a negative distance.
    Shape(DistanceFn distance, Bounds bounds);

    [[nodiscard]] float Distance(Vec2 p) const { return (*_distance)(p); }
    [[nodiscard]] const Bounds& GetBounds() const { return _bounds; }

    [[nodiscard]] static Shape Circle(Vec2 centre, float radius);
    [[nodiscard]] static Shape Ellipse(Vec2 centre, Vec2 radii);
    /// A box of half-size `half` with rounded corners, turned by `angleDeg` about its centre.
    [[nodiscard]] static Shape Box(Vec2 centre, Vec2 half, float cornerRadius = 0,
                                   float angleDeg = 0);
    /// All points within `radius` of the segment a-b.
    [[nodiscard]] static Shape Capsule(Vec2 a, Vec2 b, float radius);
    /// A simple polygon (either winding), at least three points.
    [[nodiscard]] static Shape Polygon(std::vector<Vec2> points);
    /// A star of `points` tips, the first tip at `angleDeg` (0 = up, clockwise on screen).
    [[nodiscard]] static Shape Star(Vec2 centre, float outer, float inner, int points,
                                    float angleDeg = 0);

    [[nodiscard]] Shape Union(const Shape& other) const;
    [[nodiscard]] Shape Subtract(const Shape& other) const;
    [[nodiscard]] Shape Intersect(const Shape& other) const;
    /// Grown outward by `by` (negative shrinks); corners become rounded.
    [[nodiscard]] Shape Grown(float by) const;
    /// The band of half-width `halfWidth` around the edge.
    [[nodiscard]] Shape Shell(float halfWidth) const;
    [[nodiscard]] Shape Moved(Vec2 offset) const;
    /// Turned by `angleDeg` (clockwise on screen, y down) about `pivot`.
    [[nodiscard]] Shape Rotated(float angleDeg, Vec2 pivot) const;

  private:
    // Shared so that combining shapes copies pointers, not whole trees of functions.
    std::shared_ptr<const DistanceFn> _distance;
    Bounds _bounds;
};

/// `p` turned by `angleDeg` (clockwise on screen, y down) about `pivot`.
[[nodiscard]] Vec2 RotatePoint(Vec2 p, float angleDeg, Vec2 pivot = {});

}  // namespace assetgen
