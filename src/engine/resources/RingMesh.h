// The band between two nested convex polygons as triangles, for drawing a sprite without the
// part of its middle that cannot show.
//
// Design: rays from the inner polygon's centre through each inner corner cut the band into
// wedges. A wedge runs from one inner edge out to the outer polygon: the inner edge, the two
// points where the rays meet the outer polygon and the outer corners between them. Every point
// of such a wedge is seen from its first inner corner without crossing the inner polygon, so
// each wedge is a fan around that corner, and the wedges together cover the band once.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Triangles over points in a sprite's unit square; indices count from the first point.
struct UnitMesh {
    std::vector<Vec2> points;
    std::vector<std::uint16_t> indices;

    [[nodiscard]] bool Empty() const { return indices.empty(); }
};

/// True when `polygon` has 3 or more corners, turns anticlockwise at every one and so encloses a
/// convex area. With `allowStraight`, corners where it goes straight on (or repeated points)
/// are allowed too.
[[nodiscard]] bool IsConvexAnticlockwise(std::span<const Vec2> polygon, bool allowStraight = false);

/// True when `point` lies inside convex anticlockwise `polygon` or on its edge.
[[nodiscard]] bool InsideConvex(std::span<const Vec2> polygon, Vec2 point);

/// The band inside `outer` and outside `inner`, both convex and anticlockwise (`outer` may have
/// straight corners), `inner` inside `outer`. Empty when they are not so.
[[nodiscard]] UnitMesh RingMesh(std::span<const Vec2> outer, std::span<const Vec2> inner);

}  // namespace engine
