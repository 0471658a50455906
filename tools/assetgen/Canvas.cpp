// Shape filling: for each pixel of the shape's box on the picture, coverage = 0.5 - distance
// (clamped), so the edge blends over about one pixel whatever the scale.
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// The lower limit on the scale keeps the division in ToLocal finite. The turn's cosine and sine
// are worked out once here because ToLocal runs several times per pixel.
Canvas::Canvas(Image& image, Vec2 origin, float scale, float angleDeg)
    : _image(image),
      _origin(origin),
      _scale(std::max(scale, 1e-4f)),
      _cos(std::cos(angleDeg * engine::kDegToRad)),
      _sin(std::sin(angleDeg * engine::kDegToRad)) {}

// With y running down the picture, a positive angle turns clockwise: at 90 degrees the local point
// (1, 0) lands straight below the origin.
Vec2 Canvas::ToPixel(Vec2 local) const {
    const Vec2 s = local * _scale;
    return {_origin.x + s.x * _cos - s.y * _sin, _origin.y + s.x * _sin + s.y * _cos};
}

// Undoes ToPixel in reverse order: the offset, then the turn by its transposed matrix, then the
// scale.
Vec2 Canvas::ToLocal(Vec2 pixel) const {
    const Vec2 d = pixel - _origin;
    return Vec2{d.x * _cos + d.y * _sin, -d.x * _sin + d.y * _cos} / _scale;
}

// All four corners are transformed because after a turn a different one may lie furthest out on
// each side.
bool Canvas::PixelBox(const Shape& shape, int& x0, int& y0, int& x1, int& y1) const {
    const Bounds& b = shape.GetBounds();
    if (b.maxX < b.minX || b.maxY < b.minY) {
        return false;
    }
    float minX = 1e30f;
    float minY = 1e30f;
    float maxX = -1e30f;
    float maxY = -1e30f;
    for (const Vec2 corner :
         {Vec2{b.minX, b.minY}, Vec2{b.maxX, b.minY}, Vec2{b.minX, b.maxY}, Vec2{b.maxX, b.maxY}}) {
        const Vec2 p = ToPixel(corner);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // One pixel more on each side leaves room for the blended edge: a span from 3.2 to 10.4 gives
    // pixels 2 to 12 before clipping.
    x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1);
    y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
    x1 = std::min(_image.Width() - 1, static_cast<int>(std::ceil(maxX)) + 1);
    y1 = std::min(_image.Height() - 1, static_cast<int>(std::ceil(maxY)) + 1);
    return x0 <= x1 && y0 <= y1;
}

// The uniform scale is what lets a local distance turn into pixels by one multiplication.
float Canvas::PixelDistance(const Shape& shape, int x, int y) const {
    return shape.Distance(ToLocal({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f})) *
           _scale;
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity) {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    if (opacity <= 0.0f || !PixelBox(shape, x0, y0, x1, y1)) {
        return;
    }
    // Takes PixelBox's margin back out for the paint's 0 to 1 position. The box is already
    // clipped, so a shape cut by the picture's edge has its gradient run over the visible part.
    // The minimum of 1 prevents division by zero.
    const float spanX = std::max(static_cast<float>(x1 - x0 - 1), 1.0f);
    const float spanY = std::max(static_cast<float>(y1 - y0 - 1), 1.0f);
    const auto distanceAt = [&](Vec2 pixel) { return shape.Distance(ToLocal(pixel)) * _scale; };

    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vec2 pixel{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float d = distanceAt(pixel);
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0.0f) {
                continue;
            }
            PaintPoint point{
                ToLocal(pixel),
                pixel,
                {std::clamp((pixel.x - static_cast<float>(x0 + 1)) / spanX, 0.0f, 1.0f),
                 std::clamp((pixel.y - static_cast<float>(y0 + 1)) / spanY, 0.0f, 1.0f)},
                d,
                {}};
            // The edge normal costs four more distance evaluations, so it is worked out only as
            // deep inside the edge as the paint asks for.
            if (d > -paint.NormalReach()) {
                const float gx =
                    distanceAt({pixel.x + 0.5f, pixel.y}) - distanceAt({pixel.x - 0.5f, pixel.y});
                const float gy =
                    distanceAt({pixel.x, pixel.y + 0.5f}) - distanceAt({pixel.x, pixel.y - 0.5f});
                const float len = std::sqrt(gx * gx + gy * gy);
                // Where the distance has no slope, as at a circle's centre, the normal stays zero
                // instead of dividing by nothing.
                point.normal = len > 1e-6f ? Vec2{gx / len, gy / len} : Vec2{};
            }
            const Color c = paint.At(point);
            // Colour is multiplied by the final alpha here, since the picture holds premultiplied
            // pixels.
            const float a = std::clamp(c.a * coverage * opacity, 0.0f, 1.0f);
            _image.BlendOver(x, y, {c.r * a, c.g * a, c.b * a, a});
        }
    }
}

void Canvas::FillOutlined(const Shape& shape, const Paint& paint, const Color& outline,
                          float width) {
    // The rim is a whole grown shape beneath the paint, so a translucent paint lets the outline
    // colour show through. Its width is in local units and grows with the canvas scale.
    Fill(shape.Grown(width), outline);
    Fill(shape, paint);
}

}  // namespace assetgen
