// Circle and oriented-box tests: circle-circle, circle-box, box-box (separating axes) and rays.
#include "engine/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Builds circles and oriented boxes as plain values and tests them for contact and ray hits. The
// factories normalise their input and finish with UpdateBounds, so the stored bounds match the
// shape. Touches first rejects by those bounds, then picks the exact test for the two kinds. Box
// tests project onto the box's unit axes, which turns an oriented problem into an axis-aligned
// one. The contact and ray tests all widen the shapes by kTouchSlop.
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

WorldShape WorldShape::Circle(Vec2 centre, float radius) {
    WorldShape shape;
    shape._kind = Kind::Circle;
    shape._centre = centre;
    shape._radius = std::max(radius, 0.0f);
    shape.UpdateBounds();
    return shape;
}

WorldShape WorldShape::Box(Vec2 centre, Vec2 half, Vec2 axisX) {
    WorldShape shape;
    shape._kind = Kind::Box;
    shape._centre = centre;
    shape._half = {std::abs(half.x), std::abs(half.y)};
    const float length = axisX.Length();
    // A zero or non-finite length keeps the default axis (1, 0), so the division cannot spread NaN
    // into the bounds.
    if (length > 0 && std::isfinite(length)) {
        shape._axisX = axisX / length;
    }
    // A quarter turn counter-clockwise: (0.6, 0.8) gives (-0.8, 0.6), already of unit length.
    shape._axisY = {-shape._axisX.y, shape._axisX.x};
    shape.UpdateBounds();
    return shape;
}

void WorldShape::UpdateBounds() {
    Vec2 extent{_radius, _radius};
    if (_kind == Kind::Box) {
        // Sums how far each half extent reaches along the world axes. Half extents (2, 1) with x
        // axis (0.6, 0.8) give 1.2 + 0.8 = 2 in x and 1.6 + 0.6 = 2.2 in y.
        extent = {std::abs(_axisX.x) * _half.x + std::abs(_axisY.x) * _half.y,
                  std::abs(_axisX.y) * _half.x + std::abs(_axisY.y) * _half.y};
    }
    _min = _centre - extent;
    _max = _centre + extent;
}

bool WorldShape::BoundsTouch(const WorldShape& other) const {
    return _min.x <= other._max.x + kTouchSlop && other._min.x <= _max.x + kTouchSlop &&
           _min.y <= other._max.y + kTouchSlop && other._min.y <= _max.y + kTouchSlop;
}

bool WorldShape::Touches(const WorldShape& other) const {
    if (!BoundsTouch(other)) {
        return false;
    }
    if (_kind == Kind::Circle && other._kind == Kind::Circle) {
        const Vec2 d = other._centre - _centre;
        const float reach = _radius + other._radius + kTouchSlop;
        // Comparing squares avoids a square root.
        return Dot(d, d) <= reach * reach;
    }
    if (_kind == Kind::Circle) {
        return CircleTouchesBox(other);
    }
    if (other._kind == Kind::Circle) {
        // CircleTouchesBox expects the circle as the receiver, so the call is turned round;
        // touching is symmetric.
        return other.CircleTouchesBox(*this);
    }
    return BoxTouchesBox(other);
}

bool WorldShape::CircleTouchesBox(const WorldShape& box) const {
    // The nearest point of the box to the circle's centre, found in the box's own frame.
    const Vec2 d = _centre - box._centre;
    const float lx = Dot(d, box._axisX);
    const float ly = Dot(d, box._axisY);
    // Clamping leaves a centre inside the box unchanged, so both gaps are 0 and it touches. For
    // half extents (2, 1) and a local centre (5, 5), the nearest point is (2, 1), the gaps are 3
    // and 4, and a radius of 5 just reaches.
    const float nx = std::clamp(lx, -box._half.x, box._half.x);
    const float ny = std::clamp(ly, -box._half.y, box._half.y);
    const float gx = lx - nx;
    const float gy = ly - ny;
    const float reach = _radius + kTouchSlop;
    return gx * gx + gy * gy <= reach * reach;
}

bool WorldShape::BoxTouchesBox(const WorldShape& other) const {
    // Two convex boxes are apart exactly when one of their four edge normals separates them.
    const Vec2 d = other._centre - _centre;
    const Vec2 axes[4] = {_axisX, _axisY, other._axisX, other._axisY};
    for (const Vec2 axis : axes) {
        // Half the length of this box's shadow on the axis; the boxes are apart on it when the
        // centres' distance exceeds both half shadows.
        const float ra =
            _half.x * std::abs(Dot(_axisX, axis)) + _half.y * std::abs(Dot(_axisY, axis));
        const float rb = other._half.x * std::abs(Dot(other._axisX, axis)) +
                         other._half.y * std::abs(Dot(other._axisY, axis));
        if (std::abs(Dot(d, axis)) > ra + rb + kTouchSlop) {
            return false;
        }
    }
    return true;
}

std::optional<float> WorldShape::RayEntry(Vec2 origin, Vec2 unitDirection, float length) const {
    // Written as a negation so that a NaN length is refused along with negative ones.
    if (!(length >= 0)) {
        return std::nullopt;
    }
    return _kind == Kind::Circle ? RayEntryCircle(origin, unitDirection, length)
                                 : RayEntryBox(origin, unitDirection, length);
}

std::optional<float> WorldShape::RayEntryCircle(Vec2 origin, Vec2 dir, float length) const {
    const Vec2 m = origin - _centre;
    const float reach = _radius + kTouchSlop;
    // Solves t² + 2bt + c = 0 for the distance t, which holds only for a unit direction. c is zero
    // or less when the origin is already within reach.
    const float c = Dot(m, m) - reach * reach;
    if (c <= 0) {
        return 0.0f;
    }
    const float b = Dot(m, dir);
    if (b > 0) {
        return std::nullopt;  // outside and pointing away
    }
    const float discriminant = b * b - c;
    if (discriminant < 0) {
        return std::nullopt;
    }
    // The smaller root is the entry point. Leaving out the slop, a ray from 5 left of the centre
    // of a radius 3 circle, pointing right, has b = -5 and c = 16, so t = 5 - 3 = 2.
    const float t = std::max(-b - std::sqrt(discriminant), 0.0f);
    if (t > length) {
        return std::nullopt;
    }
    return t;
}

std::optional<float> WorldShape::RayEntryBox(Vec2 origin, Vec2 dir, float length) const {
    // Slabs in the box's own frame.
    const Vec2 d = origin - _centre;
    const float o[2] = {Dot(d, _axisX), Dot(d, _axisY)};
    const float v[2] = {Dot(dir, _axisX), Dot(dir, _axisY)};
    const float h[2] = {_half.x + kTouchSlop, _half.y + kTouchSlop};
    // Starting at 0 makes an origin inside the box return 0; starting leave at length rejects
    // boxes first met beyond the ray's end.
    float enter = 0;
    float leave = length;
    for (int i = 0; i < 2; ++i) {
        // A ray parallel to this slab never crosses its sides, so it misses if it starts outside
        // and is otherwise not limited by it; dividing by v here could give infinity or NaN.
        if (std::abs(v[i]) < 1e-12f) {
            if (std::abs(o[i]) > h[i]) {
                return std::nullopt;
            }
            continue;
        }
        float t1 = (-h[i] - o[i]) / v[i];
        float t2 = (h[i] - o[i]) / v[i];
        // A negative v reverses the crossings: h = 1, o = 4, v = -0.5 gives 10 and 6, swapped to
        // enter at 6.
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) {
            return std::nullopt;
        }
    }
    return enter;
}

}  // namespace engine
