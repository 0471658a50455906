// Colour arithmetic in straight alpha.
#include "Palette.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Makes straight-alpha colours from hex or hue values and blends them. Lighter and Darker are a
// Mix towards white or black followed by WithAlpha. Nothing is kept between calls, so the
// functions can be used in any order.
Color Hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
}

Color Hsv(float hueDeg, float saturation, float value, float alpha) {
    float h = std::fmod(hueDeg, 360.0f);
    if (h < 0) {
        h += 360.0f;
    }
    const float s = std::clamp(saturation, 0.0f, 1.0f);
    const float v = std::clamp(value, 0.0f, 1.0f);
    const float c = v * s;
    const float x = c * (1.0f - std::abs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
    const float m = v - c;
    float r = 0;
    float g = 0;
    float b = 0;
    // The number is the sixth of the colour wheel: hue 90 gives 1.5, so case 1 with x = c * 0.5.
    // The default takes sector 5, and also a tiny negative hue that rounds up to exactly 360
    // above; x is 0 there, which still gives red.
    switch (static_cast<int>(h / 60.0f)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return {r + m, g + m, b + m, alpha};
}

Color Mix(const Color& a, const Color& b, float t) {
    const float k = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
            a.a + (b.a - a.a) * k};
}

// Mix pulls alpha towards 1 along with the colour, so the old alpha is put back.
Color Lighter(const Color& c, float t) {
    return WithAlpha(Mix(c, {1, 1, 1, 1}, t), c.a);
}

Color Darker(const Color& c, float t) {
    return WithAlpha(Mix(c, {0, 0, 0, 1}, t), c.a);
}

Color WithAlpha(const Color& c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

}  // namespace assetgen
