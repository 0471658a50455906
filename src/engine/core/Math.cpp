// Quaternion conversions for the Z-X-Y Euler order the scene files use.
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {
namespace {

Quat AxisAngle(float ax, float ay, float az, float degrees) {
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {ax * s, ay * s, az * s, std::cos(half)};
}

float NormalizeDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) {
        d += 360.0f;
    }
    // Snap values that are 360 by rounding noise back to 0.
    return d >= 359.9995f ? 0.0f : d;
}

}  // namespace

Quat Quat::FromEuler(Vec3 degrees) {
    // Z is applied first, then X, then Y: q = qy * qx * qz.
    return AxisAngle(0, 1, 0, degrees.y) * AxisAngle(1, 0, 0, degrees.x) *
           AxisAngle(0, 0, 1, degrees.z);
}

Vec3 Quat::ToEuler() const {
    // Inverse of FromEuler for the rotation matrix R = Ry * Rx * Rz.
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey = 0;
    float ez = 0;
    if (std::abs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Gimbal lock: put the whole remaining rotation on Y.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    }
    return {NormalizeDegrees(ex * kRadToDeg), NormalizeDegrees(ey * kRadToDeg),
            NormalizeDegrees(ez * kRadToDeg)};
}

Vec3 Quat::Rotate(Vec3 v) const {
    // v' = q v q^-1, expanded.
    const Vec3 u{x, y, z};
    const auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

}  // namespace engine
