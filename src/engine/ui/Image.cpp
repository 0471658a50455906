// Images: native size and the geometry of partial fills.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/LayoutRect.h"

namespace engine {
namespace {

// Turns the fill settings into a polygon in unit rectangle coordinates. FillPolygon answers simple
// images and the two bar fills directly; for radial methods RadialSweep supplies a centre, a start
// angle and a signed sweep, and RadialPolygon follows that sweep round the edge of the unit
// square. SetFillAmount and Awake keep the amount within 0..1, while SetFillOrigin and Awake check
// the origin against the fill method in force at that moment. FillPolygon clamps both again before
// use, because the method can change afterwards.
struct Sweep {
    Vec2 centre;
    float start = 0;  // degrees, counter-clockwise from +x
    float sweep = 0;  // degrees, negative clockwise
};

// Indexes its tables with `origin` unchecked, so the caller must pass 0..3; FillPolygon clamps it
// first.
Sweep RadialSweep(FillMethod method, int origin, bool clockwise, float amount) {
    const float dir = clockwise ? -1.0f : 1.0f;
    switch (method) {
        case FillMethod::Radial90: {
            static constexpr Vec2 kCorner[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static constexpr float kInward[] = {45, -45, -135, 135};
            // kInward is the diagonal from the corner into the square; stepping back half of the
            // quarter turn puts the start on an edge. Origin 0 clockwise has dir -1, so it starts
            // at 45 + 45 = 90 (straight up), and a full sweep of -90 ends along the bottom edge.
            return {kCorner[origin], kInward[origin] - dir * 45, dir * 90 * amount};
        }
        case FillMethod::Radial180: {
            static constexpr Vec2 kEdge[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static constexpr float kInward[] = {90, 0, -90, 180};
            return {kEdge[origin], kInward[origin] - dir * 90, dir * 180 * amount};
        }
        default: {
            static constexpr float kStart[] = {-90, 0, 90, 180};
            return {{0.5f, 0.5f}, kStart[origin], dir * 360 * amount};
        }
    }
}

/// Where the ray from `c` at `degrees` leaves the unit square.
Vec2 Boundary(Vec2 c, float degrees) {
    const float radians = degrees * kDegToRad;
    const Vec2 d{std::cos(radians), std::sin(radians)};
    // A direction part this small counts as zero. From (0, 0) at 90 degrees the cosine can come
    // out slightly negative, and -c.x / d.x would then give t = 0 and pull the point back onto the
    // centre.
    constexpr float kTiny = 1e-6f;
    float t = 2.0f;  // longer than the square's diagonal
    if (d.x > kTiny) {
        t = std::min(t, (1 - c.x) / d.x);
    } else if (d.x < -kTiny) {
        t = std::min(t, -c.x / d.x);
    }
    if (d.y > kTiny) {
        t = std::min(t, (1 - c.y) / d.y);
    } else if (d.y < -kTiny) {
        t = std::min(t, -c.y / d.y);
    }
    const Vec2 p = c + d * t;
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

// Lists the centre, the edge point at the start, the corners passed on the way and the edge point
// at the end. Radial360 from origin 0, clockwise, at 0.5 starts at -90 and sweeps -180: it passes
// (0, 0) at 45 and (0, 1) at 135 degrees along, which gives the left half.
std::vector<Vec2> RadialPolygon(const Sweep& s) {
    std::vector<Vec2> points{s.centre, Boundary(s.centre, s.start)};
    const float span = std::abs(s.sweep);
    const float sign = s.sweep < 0 ? -1.0f : 1.0f;
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        // A Radial90 centre is itself a corner; it has no direction from the centre and is already
        // the fan's first point.
        if (Vec2::Distance(corner, s.centre) < 1e-6f) {
            continue;
        }
        const float angle = std::atan2(corner.y - s.centre.y, corner.x - s.centre.x) * kRadToDeg;
        float along = std::fmod((angle - s.start) * sign, 360.0f);
        if (along < 0) {
            along += 360.0f;
        }
        if (along > 0 && along < span) {
            corners.emplace_back(along, corner);
        }
    }
    std::sort(corners.begin(), corners.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [along, corner] : corners) {
        points.push_back(corner);
    }
    points.push_back(Boundary(s.centre, s.start + s.sweep));
    // Drop repeats where a sweep edge runs through a corner.
    std::vector<Vec2> unique;
    // Compares neighbours only, so a full circle keeps its last point although it equals the
    // second one; the fan needs it to close.
    for (Vec2 p : points) {
        if (unique.empty() || Vec2::Distance(unique.back(), p) > 1e-5f) {
            unique.push_back(p);
        }
    }
    return unique;
}

int OriginCount(FillMethod method) {
    return method == FillMethod::Horizontal || method == FillMethod::Vertical ? 2 : 4;
}

}  // namespace

void Image::DescribeFields(ComponentFields<Image>& fields) {
    DescribeGraphicFields(fields);
    fields.Add("sprite", &Image::_sprite)
        .Add("imageType", &Image::_type)
        .Add("fillMethod", &Image::_fillMethod)
        .Add("fillOrigin", &Image::_fillOrigin)
        .Add("fillAmount", &Image::_fillAmount)
        .Add("fillClockwise", &Image::_fillClockwise);
}

void Image::Awake() {
    Graphic::Awake();
    // File values are not checked by the setters; keep them in range here.
    if (std::isnan(_fillAmount)) {
        _fillAmount = 1;
    }
    // NaN has to be replaced before this, since its comparisons are all false and clamp would let
    // it through.
    _fillAmount = std::clamp(_fillAmount, 0.0f, 1.0f);
    if (_fillOrigin < 0 || _fillOrigin >= OriginCount(_fillMethod)) {
        Log::Warning("image on '" + GetObject().Path() + "': fill origin " +
                     std::to_string(_fillOrigin) + " does not exist for its fill method; using 0");
        _fillOrigin = 0;
    }
}

void Image::SetNativeSize() {
    if (_sprite == nullptr) {
        return;
    }
    LayoutRect* rect = Rect();
    if (rect == nullptr) {
        rect = GetObject().AddComponent<LayoutRect>();
    }
    rect->SetSize({static_cast<float>(_sprite->Width()), static_cast<float>(_sprite->Height())});
}

// The check uses the current fill method, so set the method before an origin that only the new
// method has.
void Image::SetFillOrigin(int origin) {
    if (origin < 0 || origin >= OriginCount(_fillMethod)) {
        Log::Warning("image on '" + GetObject().Path() + "': fill origin " +
                     std::to_string(origin) + " refused (not an origin of its fill method)");
        return;
    }
    _fillOrigin = origin;
}

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) {
        Log::Warning("image on '" + GetObject().Path() + "': fill amount refused (not a number)");
        return;
    }
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

std::vector<Vec2> Image::FillPolygon() const {
    if (_type != ImageType::Filled) {
        return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    }
    const float amount = std::clamp(_fillAmount, 0.0f, 1.0f);
    if (!(amount > 0)) {
        return {};
    }
    // SetFillMethod leaves the origin alone: a 3 kept from a radial method becomes 1 for a bar.
    const int origin = std::clamp(_fillOrigin, 0, OriginCount(_fillMethod) - 1);
    switch (_fillMethod) {
        case FillMethod::Horizontal: {
            // Origin 1 grows from the right: an amount of 0.25 covers x from 0.75 to 1.
            const float x0 = origin == 1 ? 1 - amount : 0;
            const float x1 = origin == 1 ? 1 : amount;
            return {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
        }
        case FillMethod::Vertical: {
            const float y0 = origin == 1 ? 1 - amount : 0;
            const float y1 = origin == 1 ? 1 : amount;
            return {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
        }
        default:
            return RadialPolygon(RadialSweep(_fillMethod, origin, _fillClockwise, amount));
    }
}

MB_REGISTER_COMPONENT(Image, &Image::DescribeFields);

}  // namespace engine
