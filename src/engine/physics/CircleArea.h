// A circular trigger area: a radius in the object's local units around the offset.
#pragma once

#include "engine/physics/TriggerArea.h"

namespace engine {

class CircleArea : public TriggerArea {
  public:
    CircleArea() = default;
    /// `radius` in local units (negative values are refused and taken as 0).
    explicit CircleArea(float radius, Vec2 offset = {});

    [[nodiscard]] float Radius() const { return _radius; }
    /// Local units; the world radius is this times the larger of |world scale x| and |y|.
    /// A negative radius is refused (logged) and leaves the radius unchanged.
    void SetRadius(float radius);
    /// The radius in world units now.
    [[nodiscard]] float WorldRadius() const { return ComputeWorldShape().Radius(); }

  protected:
    [[nodiscard]] WorldShape PlaceShape(Vec2 centre, Vec3 lossyScale, Vec2 axisX) const override;

  private:
    float _radius = 0.5f;
};

}  // namespace engine
