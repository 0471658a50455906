// Colour helpers for the pictures: hex and HSV colours, mixing, lightening and darkening.
#pragma once

#include <cstdint>

#include "Image.h"

namespace assetgen {

/// 0xRRGGBB, opaque unless `alpha` says otherwise.
[[nodiscard]] Color Hex(std::uint32_t rgb, float alpha = 1.0f);
/// Hue in degrees (any value, wrapped), saturation and value 0..1.
[[nodiscard]] Color Hsv(float hueDeg, float saturation, float value, float alpha = 1.0f);
/// a + (b - a) * t for every channel, t clamped to 0..1.
[[nodiscard]] Color Mix(const Color& a, const Color& b, float t);
/// Towards white by `t` (0..1), alpha kept.
[[nodiscard]] Color Lighter(const Color& c, float t);
/// Towards black by `t` (0..1), alpha kept.
[[nodiscard]] Color Darker(const Color& c, float t);
[[nodiscard]] Color WithAlpha(const Color& c, float alpha);

}  // namespace assetgen
