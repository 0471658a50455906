// Raised parts: outline of the whole sweep first, then the side copies, then the top face, so
// the rim shows around the silhouette and along the top face's edge only.
#include "Solid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Palette.h"

namespace assetgen {

Solid::Solid(Image& image, Vec2 origin, float scale, float angleDeg, Color outline, float rim)
    : _image(image),
      _origin(origin),
      _scale(scale),
      _angle(angleDeg),
      _outline(outline),
      _rim(rim) {}

Canvas Solid::At(float height) const {
    return Canvas(_image, {_origin.x, _origin.y - height}, _scale, _angle);
}

void Solid::Part(const Shape& shape, const Color& color, float base, float top) {
    // The sides are copies of the part's outline at every whole pixel of height from base to
    // top. Distances are worked out once on the ground and looked up shifted for each copy.
    const int lowest = static_cast<int>(std::lround(base));
    const int highest = std::max(lowest, static_cast<int>(std::lround(top)) - 1);
    const Canvas ground = At(0);
    const Shape rimmed = shape.Grown(_rim / _scale);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    if (ground.PixelBox(rimmed, x0, y0, x1, y1)) {
        const int w = x1 - x0 + 1;
        const int h = y1 - y0 + 1;
        std::vector<float> distance(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                distance[static_cast<std::size_t>(y * w + x)] =
                    ground.PixelDistance(shape, x0 + x, y0 + y);
            }
        }
        const Color side = Premultiply(Darker(color, 0.42f));
        const Color rim = Premultiply(_outline);
        for (int ty = y0 - highest; ty <= y1 - lowest; ++ty) {
            for (int x = 0; x < w; ++x) {
                float nearest = 1e30f;
                for (int k = lowest; k <= highest; ++k) {
                    const int sy = ty + k - y0;
                    if (sy >= 0 && sy < h) {
                        nearest = std::min(nearest, distance[static_cast<std::size_t>(sy * w + x)]);
                    }
                }
                const float outer = std::clamp(0.5f - (nearest - _rim), 0.0f, 1.0f);
                const float inner = std::clamp(0.5f - nearest, 0.0f, 1.0f);
                if (outer > 0.0f) {
                    _image.BlendOver(x0 + x, ty,
                                     {rim.r * outer, rim.g * outer, rim.b * outer, rim.a * outer});
                }
                if (inner > 0.0f) {
                    _image.BlendOver(
                        x0 + x, ty,
                        {side.r * inner, side.g * inner, side.b * inner, side.a * inner});
                }
            }
        }
    }
    Canvas face = At(top);
    face.Fill(rimmed, _outline);
    face.Fill(shape, Paint::Shaded(color, 3.5f));
}

void Solid::Mark(const Shape& shape, const Paint& paint, float height, float opacity) {
    At(height).Fill(shape, paint, opacity);
}

}  // namespace assetgen
