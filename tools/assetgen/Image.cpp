// Pixel storage and the conversion to the bytes a PNG holds.
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// The buffer is sized from the clamped members, which relies on _width and _height being declared
// before _pixels.
Image::Image(int width, int height)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height),
              Color::Clear()) {}

void Image::BlendOver(int x, int y, const Color& source) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    Color& d = _pixels[Index(x, y)];
    // Source-over for premultiplied colours: the source is added unscaled and only the old pixel
    // is weakened. Alpha 0.25 over an opaque pixel keeps 0.75 of it and stays at alpha 1.
    const float keep = 1.0f - source.a;
    d = {source.r + d.r * keep, source.g + d.g * keep, source.b + d.b * keep,
         source.a + d.a * keep};
}

void Image::Clear(const Color& straight) {
    std::fill(_pixels.begin(), _pixels.end(), Premultiply(straight));
}

std::vector<std::uint8_t> Image::ToRgba8() const {
    std::vector<std::uint8_t> bytes(_pixels.size() * 4u);
    const auto toByte = [](float v) {
        // Adding 0.5 rounds to nearest, so 0.5 gives 128, and the clamp keeps the result within 0
        // to 255.
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        const Color& p = _pixels[i];
        const float a = std::clamp(p.a, 0.0f, 1.0f);
        std::uint8_t* out = &bytes[i * 4u];
        if (a <= 0.0f) {
            // Fully transparent pixels carry black so that equal pictures give equal bytes.
            out[0] = out[1] = out[2] = out[3] = 0;
            continue;
        }
        // Dividing by alpha undoes the premultiplication: 0.25 stored at alpha 0.5 is written as
        // 128. The zero-alpha case has already left the loop, so the division is defined.
        out[0] = toByte(p.r / a);
        out[1] = toByte(p.g / a);
        out[2] = toByte(p.b / a);
        out[3] = toByte(a);
    }
    return bytes;
}

Color Premultiply(const Color& straight) {
    return {straight.r * straight.a, straight.g * straight.a, straight.b * straight.a, straight.a};
}

}  // namespace assetgen
