// A picture being drawn: premultiplied RGBA in floats, converted to straight 8-bit RGBA only
// when it is written out.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace assetgen {

using engine::Color;
using engine::Vec2;

class Image {
  public:
    Image() = default;
    /// A transparent picture of `width` x `height` pixels (sizes below 0 count as 0).
    Image(int width, int height);

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    [[nodiscard]] bool Empty() const { return _width == 0 || _height == 0; }

    /// The premultiplied pixel at (x, y); (x, y) must lie inside.
    [[nodiscard]] const Color& At(int x, int y) const { return _pixels[Index(x, y)]; }
    [[nodiscard]] Color& At(int x, int y) { return _pixels[Index(x, y)]; }
    /// Composites the premultiplied `source` over the pixel at (x, y); outside is ignored.
    void BlendOver(int x, int y, const Color& source);
    /// Fills every pixel with `straight` (a straight-alpha colour).
    void Clear(const Color& straight);

    /// Straight-alpha RGBA bytes, rows top to bottom.
    [[nodiscard]] std::vector<std::uint8_t> ToRgba8() const;

  private:
    [[nodiscard]] std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
               static_cast<std::size_t>(x);
    }

    int _width = 0;
    int _height = 0;
    std::vector<Color> _pixels;
};

/// `straight` with its colour multiplied by its alpha.
[[nodiscard]] Color Premultiply(const Color& straight);

}  // namespace assetgen
