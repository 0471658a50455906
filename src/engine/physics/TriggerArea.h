// The base of the circle and box trigger areas: offset, trigger flag and the area's place in
// its engine's physics world.
//
// An area takes part in contacts and queries while it is enabled on an object that is active in
// the hierarchy: it joins its engine's PhysicsWorld in OnEnable and leaves it in OnDisable (so
// also before it is destroyed). Its shape is given in the object's local units and acts in world
// space through the object's world transform: the centre is the transformed offset, sizes are
// scaled by the world (lossy) scale and a box turns with the world Z rotation.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class PhysicsWorld;

class TriggerArea : public Component {
  public:
    ~TriggerArea() override;

    /// Every area here is a trigger; the flag is kept for code that reads it (default true).
    [[nodiscard]] bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }

    /// Offset of the shape's centre from the object's origin, in the object's local units.
    [[nodiscard]] Vec2 Offset() const { return _offset; }
    void SetOffset(Vec2 offset) {
        _offset = offset;
        TouchShape();
    }

    /// The shape where it is now in world units, from the current world transform.
    [[nodiscard]] WorldShape ComputeWorldShape() const;
    /// The centre in world units now.
    [[nodiscard]] Vec2 WorldCentre() const { return ComputeWorldShape().Centre(); }

    /// True while the area takes part in contacts and queries (enabled on an active object).
    [[nodiscard]] bool InWorld() const { return _world != nullptr; }

    /// The last time the world shape may have changed (a Transform stamp): its own size or
    /// offset, or a transform from its object up to the root.
    [[nodiscard]] std::uint64_t ShapeChangedAt() const;

  protected:
    TriggerArea() = default;

    /// Subclasses call this whenever a value that places the shape changes.
    void TouchShape() { _shapeStamp = Transform::NextStamp(); }

    /// The shape at a world centre for the object's world scale and its world x axis (unit,
    /// projected onto the x-y plane).
    [[nodiscard]] virtual WorldShape PlaceShape(Vec2 centre, Vec3 lossyScale, Vec2 axisX) const = 0;

  private:
    friend class PhysicsWorld;

    void OnEnable() final;
    void OnDisable() final;

    PhysicsWorld* _world = nullptr;  // set while registered; the world outlives its areas
    std::uint64_t _serial = 0;       // registration number in _world, 0 when not registered
    bool _isTrigger = true;
    Vec2 _offset;
    std::uint64_t _shapeStamp = Transform::NextStamp();
};

}  // namespace engine
