// Fill outlines: a clipped rectangle for horizontal and vertical fills, a triangle fan cut by
// angle for radial fills.
#include "engine/render/FillGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};

FillShape Rectangle(float x0, float y0, float x1, float y1) {
    FillShape shape;
    shape.points = {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}};
    shape.count = 4;
    return shape;
}

// The direction `degrees` away from `start`, turning clockwise or counter-clockwise on screen
// (y up).
Vec2 Turn(Vec2 start, float degrees, bool clockwise) {
    const float radians = degrees * kDegToRad;
    const float c = std::cos(radians);
    const float s = clockwise ? -std::sin(radians) : std::sin(radians);
    return {start.x * c - start.y * s, start.x * s + start.y * c};
}

// Where the ray from the centre along `direction` leaves the unit square.
Vec2 Boundary(Vec2 direction) {
    const float reach = std::max(std::fabs(direction.x), std::fabs(direction.y));
    return kCentre + direction * (0.5f / reach);
}

// The corner the ray along `direction` (a diagonal) reaches, exactly.
Vec2 Corner(Vec2 direction) {
    return {direction.x < 0 ? 0.0f : 1.0f, direction.y < 0 ? 0.0f : 1.0f};
}

}  // namespace

FillShape FillGeometry::Shape(const Fill& fill) {
    const float amount = std::isnan(fill.amount) ? 0.0f : std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0.0f) {
        return {};
    }
    if (amount >= 1.0f) {
        return Rectangle(0, 0, 1, 1);
    }
    switch (fill.method) {
        case QuadFillMethod::Horizontal:
            return fill.origin == 1 ? Rectangle(1.0f - amount, 0, 1, 1)
                                    : Rectangle(0, 0, amount, 1);
        case QuadFillMethod::Vertical:
            return fill.origin == 1 ? Rectangle(0, 1.0f - amount, 1, 1)
                                    : Rectangle(0, 0, 1, amount);
        case QuadFillMethod::Radial360:
            return Radial(amount, fill.origin, fill.clockwise);
    }
    return {};
}

FillShape FillGeometry::Radial(float amount, int origin, bool clockwise) {
    static constexpr std::array<Vec2, 4> kOrigins{Vec2{0, -1}, Vec2{1, 0}, Vec2{0, 1}, Vec2{-1, 0}};
    const Vec2 start = kOrigins[static_cast<std::size_t>(origin >= 0 && origin < 4 ? origin : 0)];
    const float sweep = amount * 360.0f;

    FillShape shape;
    shape.points[0] = kCentre;
    shape.points[1] = Boundary(start);
    shape.count = 2;
    // The sweep starts at an edge centre, so the corners lie at 45, 135, 225 and 315 degrees.
    for (float corner = 45.0f; corner < sweep; corner += 90.0f) {
        shape.points[static_cast<std::size_t>(shape.count++)] =
            Corner(Turn(start, corner, clockwise));
    }
    shape.points[static_cast<std::size_t>(shape.count++)] = Boundary(Turn(start, sweep, clockwise));
    return shape;
}

}  // namespace engine
