// The engine's small value types: 2D and 3D vectors, rotations and colours.
#pragma once

#include <cmath>
#include <numbers>

namespace engine {

// Holds vectors, rotations and colours as small values; their operators return new values, apart
// from += and -=, which change the left side. Rotations go from Euler degrees through FromEuler
// into a quaternion, are combined by the product and applied by Rotate, and ToEuler leads back to
// degrees. Equality compares floats exactly, so results that differ only by rounding are unequal.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az = 0) : x(ax), y(ay), z(az) {}
    // Explicit, so a Vec2 never turns into a Vec3 with z = 0 unnoticed.
    constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    [[nodiscard]] constexpr Vec2 XY() const { return {x, y}; }
    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    /// Component-wise product and quotient (scales).
    [[nodiscard]] static constexpr Vec3 Scale(Vec3 a, Vec3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // A zero divisor gives 0 on that axis instead of infinity or NaN: (6, 4, 5) by (2, 0, 5) gives
    // (3, 0, 1).
    [[nodiscard]] static Vec3 InverseScale(Vec3 a, Vec3 b) {
        return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
    }
    [[nodiscard]] static constexpr Vec3 One() { return {1, 1, 1}; }
};

/// A unit quaternion. Euler angles are in degrees and applied as Z, then X, then Y.
struct Quat {
    float x = 0;
    float y = 0;
    float z = 0;
    // With x, y and z at 0 this makes the default the identity rotation.
    float w = 1;

    [[nodiscard]] static Quat FromEuler(Vec3 degrees);
    [[nodiscard]] Vec3 ToEuler() const;
    // The conjugate, which equals the inverse only at unit length.
    [[nodiscard]] Quat Inverse() const { return {-x, -y, -z, w}; }
    // Order matters: a * b rotates by b first, then a. For example, (1, 0, 0, 0) * (0, 1, 0, 0)
    // gives z = 1, and the swapped product gives z = -1.
    [[nodiscard]] Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    [[nodiscard]] Vec3 Rotate(Vec3 v) const;
    constexpr bool operator==(const Quat&) const = default;
};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    // The default colour is opaque white, whereas Clear also sets alpha to 0.
    float a = 1;

    constexpr bool operator==(const Color&) const = default;
    [[nodiscard]] static constexpr Color White() { return {1, 1, 1, 1}; }
    [[nodiscard]] static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

}  // namespace engine
