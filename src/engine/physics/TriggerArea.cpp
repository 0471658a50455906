// Trigger areas joining and leaving the physics world, and their placement in world space.
#include "engine/physics/TriggerArea.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

TriggerArea::~TriggerArea() {
    // OnDisable normally came first; this covers an area freed without its lifecycle.
    if (_world != nullptr) {
        _world->Unregister(*this);
    }
}

void TriggerArea::OnEnable() {
    if (!Engine::HasCurrent()) {
        Log::Error("trigger area on '" + GetObject().Path() + "' enabled with no engine running");
        return;
    }
    PhysicsWorld::Of(Engine::Current()).Register(*this);
}

void TriggerArea::OnDisable() {
    if (_world != nullptr) {
        _world->Unregister(*this);
    }
}

std::uint64_t TriggerArea::ShapeChangedAt() const {
    return std::max(_shapeStamp, GetTransform().ChangedAt());
}

WorldShape TriggerArea::ComputeWorldShape() const {
    // One walk up the tree gives the same values as Transform::TransformPoint, Rotation and
    // LossyScale, which would each walk it again. Most transforms are not rotated: for those
    // the rotation is skipped.
    Vec3 point{_offset.x, _offset.y, 0};
    Quat rotation;
    Vec3 scale = Vec3::One();
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        const Quat local = t->LocalRotation();
        const Vec3 scaled = Vec3::Scale(t->LocalScale(), point);
        if (local == Quat{}) {
            point = t->LocalPosition() + scaled;
        } else {
            point = t->LocalPosition() + local.Rotate(scaled);
            rotation = local * rotation;
        }
        scale = Vec3::Scale(t->LocalScale(), scale);
    }
    const Vec3 axis = rotation.Rotate({1, 0, 0});
    return PlaceShape(point.XY(), scale, axis.XY());
}

}  // namespace engine
