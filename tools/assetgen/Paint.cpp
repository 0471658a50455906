// The paints. Shading uses a fixed light from the upper left of the picture, so a part turned
// with its tank still has its light on the same side, which is what makes turned parts read
// as solid objects rather than rotated stickers.
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Palette.h"

namespace assetgen {
namespace {

// Unit vector towards the light, picture space (y down).
constexpr Vec2 kToLight{-0.5547f, -0.8321f};

Color ShadeRim(const Color& base, const PaintPoint& p, float bevelPx, float strength) {
    const float inside = std::clamp(-p.distance / std::max(bevelPx, 0.5f), 0.0f, 1.0f);
    const float rim = 1.0f - inside;
    const float lit = p.normal.x * kToLight.x + p.normal.y * kToLight.y;
    const float amount = rim * lit * strength;
    return amount >= 0 ? Lighter(base, amount * 0.45f) : Darker(base, -amount * 0.40f);
}

}  // namespace

Paint::Paint(Color solid) : _fn([solid](const PaintPoint&) { return solid; }) {}

Paint::Paint(Fn fn, float normalReach) : _fn(std::move(fn)), _normalReach(normalReach) {}

Paint Paint::Linear(Vec2 from, Vec2 to, Color a, Color b) {
    const Vec2 d = to - from;
    const float len2 = std::max(d.x * d.x + d.y * d.y, 1e-6f);
    return Paint(
        [=](const PaintPoint& p) {
            const Vec2 q = p.local - from;
            return Mix(a, b, (q.x * d.x + q.y * d.y) / len2);
        },
        0.0f);
}

Paint Paint::Vertical(Color top, Color bottom) {
    return Paint([=](const PaintPoint& p) { return Mix(top, bottom, p.unit.y); }, 0.0f);
}

Paint Paint::Radial(Vec2 centre, float radius, Color inner, Color outer) {
    return Paint(
        [=](const PaintPoint& p) {
            return Mix(inner, outer, (p.local - centre).Length() / std::max(radius, 1e-4f));
        },
        0.0f);
}

Paint Paint::Shaded(Color base, float bevelPx, float strength) {
    return Paint(
        [=](const PaintPoint& p) {
            const float v = p.unit.y - 0.5f;
            const Color body =
                v < 0 ? Lighter(base, -v * 0.30f * strength) : Darker(base, v * 0.36f * strength);
            return ShadeRim(body, p, bevelPx, strength);
        },
        bevelPx + 1.0f);
}

Paint Paint::Glossy(Color base, float bevelPx) {
    return Paint(
        [=](const PaintPoint& p) {
            Color c = Mix(Lighter(base, 0.12f), Darker(base, 0.22f), p.unit.y);
            // A soft highlight band across the upper part, fading out towards the middle.
            const float band = std::clamp((0.52f - p.unit.y) / 0.40f, 0.0f, 1.0f);
            const float inset = std::clamp((-p.distance - bevelPx * 0.8f) / 2.0f, 0.0f, 1.0f);
            c = Lighter(c, band * band * 0.30f * inset);
            return ShadeRim(c, p, bevelPx, 1.1f);
        },
        bevelPx + 1.0f);
}

}  // namespace assetgen
