// Ray and plane meeting in a transform's local frame, robust to flattened depth scales.
#include "engine/ui/UiGeometry.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

bool RayToLocal(const Transform& transform, const UiRay& ray, Vec2& local) {
    // The plane is spanned by the world images of the local x and y unit vectors, so a local
    // depth scale of 0 (popups use one) does not matter; only x and y must keep their extent.
    const Vec3 origin = transform.TransformPoint({0, 0, 0});
    const Vec3 u = transform.TransformPoint({1, 0, 0}) - origin;
    const Vec3 v = transform.TransformPoint({0, 1, 0}) - origin;
    const float uu = Dot(u, u);
    const float uv = Dot(u, v);
    const float vv = Dot(v, v);
    const float det = uu * vv - uv * uv;
    if (!(det > 0) || !std::isfinite(det)) {
        return false;
    }
    const Vec3 normal = Cross(u, v);
    const float along = Dot(ray.direction, normal);
    if (std::abs(along) <= 1e-6f * normal.Length() * ray.direction.Length()) {
        return false;
    }
    const float t = Dot(origin - ray.origin, normal) / along;
    const Vec3 w = ray.origin + ray.direction * t - origin;
    const float wu = Dot(w, u);
    const float wv = Dot(w, v);
    local = {(wu * vv - wv * uv) / det, (wv * uu - wu * uv) / det};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

}  // namespace engine
