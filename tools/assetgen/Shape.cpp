// Signed distance functions and their combinations. Exact distances where they are cheap; the
// ellipse and the combinations give bounds on the distance, which is all smooth edges need.
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace assetgen {
namespace {

// Builds shapes as functions from a point to a signed distance, each paired with a bounding box.
// The factories make basic shapes, and the combinators wrap the functions of existing shapes in a
// new one, so asking for a distance runs down through the whole tree. Each step also works out a
// new box from the old ones, without evaluating any distance. Shapes are not changed once built;
// every operation returns a new one.
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// The box starts inside out so that the first point sets all four sides. An empty list leaves it
// inside out.
Bounds BoundsOf(const std::vector<Vec2>& points) {
    Bounds b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
             std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vec2& p : points) {
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

// After a turn any corner may be the outermost, so all four are mapped. The result can be loose: a
// 10 by 10 box turned by 45 degrees becomes about 14.1 wide, and turning it back widens it again.
Bounds TransformedBounds(const Bounds& b, const std::function<Vec2(Vec2)>& map) {
    return BoundsOf({map({b.minX, b.minY}), map({b.maxX, b.minY}), map({b.minX, b.maxY}),
                     map({b.maxX, b.maxY})});
}

}  // namespace

Bounds Bounds::Union(const Bounds& o) const {
    return {std::min(minX, o.minX), std::min(minY, o.minY), std::max(maxX, o.maxX),
            std::max(maxY, o.maxY)};
}

Bounds Bounds::Grown(float by) const {
    return {minX - by, minY - by, maxX + by, maxY + by};
}

Vec2 RotatePoint(Vec2 p, float angleDeg, Vec2 pivot) {
    const float a = angleDeg * engine::kDegToRad;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const Vec2 d = p - pivot;
    // With y pointing down, this turns clockwise on screen for positive angles.
    return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

Shape::Shape(DistanceFn distance, Bounds bounds)
    : _distance(std::make_shared<const DistanceFn>(std::move(distance))), _bounds(bounds) {}

Shape Shape::Circle(Vec2 centre, float radius) {
    return Shape([centre, radius](Vec2 p) { return (p - centre).Length() - radius; },
                 {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius});
}

Shape Shape::Ellipse(Vec2 centre, Vec2 radii) {
    // Keeps the divisions below away from zero when a radius is zero or negative.
    const float rx = std::max(radii.x, 1e-4f);
    const float ry = std::max(radii.y, 1e-4f);
    return Shape(
        [centre, rx, ry](Vec2 p) {
            const Vec2 q = p - centre;
            // k0 is 1 on the edge, and dividing by k1 turns the scaled value back into units. With
            // radii 60 and 52, a point 66 to the right has k0 = 1.1 and k1 = 0.01833, giving 1.1 *
            // 0.1 / 0.01833 = 6.
            const float k0 = std::sqrt((q.x / rx) * (q.x / rx) + (q.y / ry) * (q.y / ry));
            const float k1 = std::sqrt((q.x / (rx * rx)) * (q.x / (rx * rx)) +
                                       (q.y / (ry * ry)) * (q.y / (ry * ry)));
            // At the centre both terms vanish and the quotient would be 0 / 0; the nearest edge
            // there is the shorter radius away.
            if (k1 < 1e-6f) {
                return -std::min(rx, ry);
            }
            return k0 * (k0 - 1.0f) / k1;
        },
        {centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry});
}

Shape Shape::Box(Vec2 centre, Vec2 half, float cornerRadius, float angleDeg) {
    const float r = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    Shape upright(
        [centre, half, r](Vec2 p) {
            // Measured from the centre of the corner's arc. With half-size (10, 4) and r = 2, a
            // point offset by (11, 6) gives q = (3, 4), so 5 - 2 = 3 outside. At the box's centre
            // q is (-8, -2), which gives -2 - 2 = -4.
            const float qx = std::abs(p.x - centre.x) - half.x + r;
            const float qy = std::abs(p.y - centre.y) - half.y + r;
            const float ox = std::max(qx, 0.0f);
            const float oy = std::max(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
        },
        {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y});
    return angleDeg == 0.0f ? upright : upright.Rotated(angleDeg, centre);
}

Shape Shape::Capsule(Vec2 a, Vec2 b, float radius) {
    return Shape(
        [a, b, radius](Vec2 p) {
            const Vec2 pa = p - a;
            const Vec2 ba = b - a;
            const float len2 = Dot(ba, ba);
            // h is the nearest position along the segment. Clamping it makes the ends round, and
            // equal end points give a plain circle instead of a division by zero.
            const float h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
            return (pa - ba * h).Length() - radius;
        },
        Bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}
            .Grown(radius));
}

Shape Shape::Polygon(std::vector<Vec2> points) {
    // Must be worked out before the lambda below moves the points away.
    const Bounds bounds = BoundsOf(points);
    return Shape(
        [pts = std::move(points)](Vec2 p) {
            const std::size_t n = pts.size();
            // Too few corners enclose nothing, so every point counts as far outside.
            if (n < 3) {
                return std::numeric_limits<float>::max();
            }
            float best = Dot(p - pts[0], p - pts[0]);
            float sign = 1.0f;
            // j trails i and starts at the last corner, so the closing edge is included. `best`
            // holds squared distances, which saves a root per edge.
            for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                const Vec2 e = pts[j] - pts[i];
                const Vec2 w = p - pts[i];
                const float len2 = Dot(e, e);
                const float h = len2 > 0 ? std::clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
                const Vec2 b = w - e * h;
                best = std::min(best, Dot(b, b));
                // Counts the edges that a ray towards +x crosses; an odd count means inside.
                // Pairing >= with < counts a corner shared by two edges once, and the two cases of
                // the test below serve rising and falling edges, so either winding works.
                const bool c1 = p.y >= pts[i].y;
                const bool c2 = p.y < pts[j].y;
                const bool c3 = e.x * w.y > e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
                    sign = -sign;
                }
            }
            return sign * std::sqrt(best);
        },
        bounds);
}

Shape Shape::Star(Vec2 centre, float outer, float inner, int points, float angleDeg) {
    std::vector<Vec2> corners;
    // Tips and valleys alternate, so 5 tips make 10 corners, 36 degrees apart.
    const int n = std::max(points, 2) * 2;
    for (int i = 0; i < n; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a =
            (angleDeg + 360.0f * static_cast<float>(i) / static_cast<float>(n)) * engine::kDegToRad;
        corners.push_back({centre.x + r * std::sin(a), centre.y - r * std::cos(a)});
    }
    return Polygon(std::move(corners));
}

Shape Shape::Union(const Shape& other) const {
    return Shape([a = *this, b = other](Vec2 p) { return std::min(a.Distance(p), b.Distance(p)); },
                 _bounds.Union(other._bounds));
}

Shape Shape::Subtract(const Shape& other) const {
    // Negating b swaps its inside and outside. Cutting can't enlarge a shape, so the old box still
    // holds it.
    return Shape([a = *this, b = other](Vec2 p) { return std::max(a.Distance(p), -b.Distance(p)); },
                 _bounds);
}

Shape Shape::Intersect(const Shape& other) const {
    const Bounds& o = other._bounds;
    // Boxes that don't meet give an inverted box: 0..10 with 20..30 yields min 20 and max 10.
    const Bounds both{std::max(_bounds.minX, o.minX), std::max(_bounds.minY, o.minY),
                      std::min(_bounds.maxX, o.maxX), std::min(_bounds.maxY, o.maxY)};
    return Shape([a = *this, b = other](Vec2 p) { return std::max(a.Distance(p), b.Distance(p)); },
                 both);
}

Shape Shape::Grown(float by) const {
    // When shrinking, the box stays as it was, which is larger than needed but still holds the
    // shape.
    return Shape([a = *this, by](Vec2 p) { return a.Distance(p) - by; },
                 _bounds.Grown(std::max(by, 0.0f)));
}

Shape Shape::Shell(float halfWidth) const {
    // With half-width 4, a point 3 inside the old edge gets 3 - 4 = -1 and so lies in the band.
    return Shape([a = *this, halfWidth](Vec2 p) { return std::abs(a.Distance(p)) - halfWidth; },
                 _bounds.Grown(halfWidth));
}

Shape Shape::Moved(Vec2 offset) const {
    return Shape([a = *this, offset](Vec2 p) { return a.Distance(p - offset); },
                 {_bounds.minX + offset.x, _bounds.minY + offset.y, _bounds.maxX + offset.x,
                  _bounds.maxY + offset.y});
}

Shape Shape::Rotated(float angleDeg, Vec2 pivot) const {
    // The point is turned backwards into the unturned shape's space, while the box is turned
    // forwards. Turning keeps lengths, so distances need no correction.
    return Shape([a = *this, angleDeg,
                  pivot](Vec2 p) { return a.Distance(RotatePoint(p, -angleDeg, pivot)); },
                 TransformedBounds(_bounds, [angleDeg, pivot](Vec2 p) {
                     return RotatePoint(p, angleDeg, pivot);
                 }));
}

}  // namespace assetgen
