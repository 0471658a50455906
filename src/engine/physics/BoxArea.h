// A rectangular trigger area: a size in the object's local units centred on the offset, turned
// with the object's world Z rotation.
#pragma once

#include "engine/physics/TriggerArea.h"

namespace engine {

class BoxArea : public TriggerArea {
  public:
    BoxArea() = default;
    /// `size` is the full width and height in local units (negative parts are taken as 0).
    explicit BoxArea(Vec2 size, Vec2 offset = {});

    [[nodiscard]] Vec2 Size() const { return _size; }
    /// Full width and height in local units, scaled by the world scale on each axis.
    /// A negative or non-finite part is refused (logged) and leaves the size unchanged.
    void SetSize(Vec2 size);

  protected:
    [[nodiscard]] WorldShape PlaceShape(Vec2 centre, Vec3 lossyScale, Vec2 axisX) const override;

  private:
    Vec2 _size{1, 1};
};

}  // namespace engine
