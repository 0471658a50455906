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

UiAffine UiAffine::Of(const Transform& transform) {
    UiAffine map;
    map.origin = transform.TransformPoint({0, 0, 0});
    map.x = transform.TransformPoint({1, 0, 0}) - map.origin;
    map.y = transform.TransformPoint({0, 1, 0}) - map.origin;
    map.z = transform.TransformPoint({0, 0, 1}) - map.origin;
    return map;
}

UiAffine UiAffine::Child(const Transform& child) const {
    // Transform::TransformPoint: parent(position + rotation(scale * p)).
    const Quat rotation = child.LocalRotation();
    const Vec3 scale = child.LocalScale();
    const auto linear = [this](Vec3 v) { return x * v.x + y * v.y + z * v.z; };
    UiAffine map;
    map.origin = Apply(child.LocalPosition());
    if (rotation.x == 0 && rotation.y == 0 && rotation.z == 0) {
        // Unturned, as nearly every UI object is.
        map.x = x * scale.x;
        map.y = y * scale.y;
        map.z = z * scale.z;
        return map;
    }
    map.x = linear(rotation.Rotate({scale.x, 0, 0}));
    map.y = linear(rotation.Rotate({0, scale.y, 0}));
    map.z = linear(rotation.Rotate({0, 0, scale.z}));
    return map;
}

bool RayToPlane(const UiAffine& map, const UiRay& ray, Vec2& local) {
    // The plane is spanned by the world images of the local x and y unit vectors, so a local
    // depth scale of 0 (popups use one) does not matter; only x and y must keep their extent.
    const Vec3& u = map.x;
    const Vec3& v = map.y;
    const float uu = Dot(u, u);
    const float uv = Dot(u, v);
    const float vv = Dot(v, v);
    const float det = uu * vv - uv * uv;
    if (!(det > 0) || !std::isfinite(det)) {
        return false;
    }
    const Vec3 normal = Cross(u, v);
    const float along = Dot(ray.direction, normal);
    if (along * along <= 1e-12f * Dot(normal, normal) * Dot(ray.direction, ray.direction)) {
        return false;
    }
    const float t = Dot(map.origin - ray.origin, normal) / along;
    const Vec3 w = ray.origin + ray.direction * t - map.origin;
    const float wu = Dot(w, u);
    const float wv = Dot(w, v);
    local = {(wu * vv - wv * uv) / det, (wv * uu - wu * uv) / det};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RayToLocal(const Transform& transform, const UiRay& ray, Vec2& local) {
    return RayToPlane(UiAffine::Of(transform), ray, local);
}

}  // namespace engine
