// Meeting points of screen rays with UI planes: the hit test and the screen-to-local conversion
// that pointer events, scroll views and sliders share.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Transform;

/// A ray from a screen point into the scene, in world space.
struct UiRay {
    Vec3 origin;
    Vec3 direction;
};

/// A transform's local-to-world map: world = origin + x * local.x + y * local.y + z * local.z.
struct UiAffine {
    Vec3 origin;
    Vec3 x{1, 0, 0};
    Vec3 y{0, 1, 0};
    Vec3 z{0, 0, 1};

    /// The map of `transform` (walks up its parents).
    [[nodiscard]] static UiAffine Of(const Transform& transform);
    /// The map of a child of this map's transform, from the child's local values alone (so a
    /// walk down the tree costs one step per object).
    [[nodiscard]] UiAffine Child(const Transform& child) const;
    [[nodiscard]] Vec3 Apply(Vec3 local) const {
        return origin + x * local.x + y * local.y + z * local.z;
    }
};

/// Where `ray` meets the local z = 0 plane of the map, as local x and y. False when the ray runs
/// along the plane or the map flattens its x or y axis (a zero scale).
[[nodiscard]] bool RayToPlane(const UiAffine& map, const UiRay& ray, Vec2& local);
/// The same for a transform.
[[nodiscard]] bool RayToLocal(const Transform& transform, const UiRay& ray, Vec2& local);

}  // namespace engine
