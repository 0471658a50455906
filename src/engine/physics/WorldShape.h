// A trigger area's shape placed in world units: a circle or an oriented box, with the touch
// and ray tests between them.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

/// A plain value; it does not refer to the area it was made from.
class WorldShape {
  public:
    enum class Kind { Circle, Box };

    /// Shapes within this many world units of each other count as touching, so that shapes
    /// placed exactly against each other touch despite rounding.
    static constexpr float kTouchSlop = 1e-5f;

    /// A circle; a negative radius is taken as 0.
    [[nodiscard]] static WorldShape Circle(Vec2 centre, float radius);
    /// A box of half extents `half` (world units) whose local x axis points along `axisX`
    /// (any length; a zero vector means unrotated).
    [[nodiscard]] static WorldShape Box(Vec2 centre, Vec2 half, Vec2 axisX);

    [[nodiscard]] Kind GetKind() const { return _kind; }
    [[nodiscard]] Vec2 Centre() const { return _centre; }
    /// The circle's radius (0 for a box).
    [[nodiscard]] float Radius() const { return _radius; }
    /// The box's half extents along its own axes (0 for a circle).
    [[nodiscard]] Vec2 HalfExtents() const { return _half; }
    /// The box's unit x and y axes in world space ((1, 0) and (0, 1) for a circle).
    [[nodiscard]] Vec2 AxisX() const { return _axisX; }
    [[nodiscard]] Vec2 AxisY() const { return _axisY; }
    /// The axis-aligned bounds.
    [[nodiscard]] Vec2 Min() const { return _min; }
    [[nodiscard]] Vec2 Max() const { return _max; }

    /// True when the two shapes overlap or touch at their borders.
    [[nodiscard]] bool Touches(const WorldShape& other) const;
    /// True when the bounding boxes overlap or touch (the cheap test before Touches).
    [[nodiscard]] bool BoundsTouch(const WorldShape& other) const;
    /// Distance along the ray (origin, unit direction) at which it first meets the shape, if it
    /// does so within `length`; 0 when the origin is inside.
    [[nodiscard]] std::optional<float> RayEntry(Vec2 origin, Vec2 unitDirection,
                                                float length) const;

  private:
    [[nodiscard]] bool CircleTouchesBox(const WorldShape& box) const;
    [[nodiscard]] bool BoxTouchesBox(const WorldShape& other) const;
    [[nodiscard]] std::optional<float> RayEntryCircle(Vec2 origin, Vec2 dir, float length) const;
    [[nodiscard]] std::optional<float> RayEntryBox(Vec2 origin, Vec2 dir, float length) const;
    void UpdateBounds();

    Kind _kind = Kind::Circle;
    Vec2 _centre;
    float _radius = 0;
    Vec2 _half;
    Vec2 _axisX{1, 0};
    Vec2 _axisY{0, 1};
    Vec2 _min;
    Vec2 _max;
};

}  // namespace engine
