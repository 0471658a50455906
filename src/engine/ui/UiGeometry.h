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

/// Where `ray` meets the local z = 0 plane of `transform`, as local x and y. False when the ray
/// runs along the plane or the transform flattens its x or y axis (a zero scale).
[[nodiscard]] bool RayToLocal(const Transform& transform, const UiRay& ray, Vec2& local);

}  // namespace engine
