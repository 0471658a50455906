// Draws shapes into an image through a local-to-picture transform (offset, uniform scale and a
// turn), with smooth edges from the shapes' distances.
#pragma once

#include "Image.h"
#include "Paint.h"
#include "Shape.h"

namespace assetgen {

class Canvas {
  public:
    /// Local point p lands on picture pixel `origin` + turn(`angleDeg`)(p * `scale`). The image
    /// must outlive the canvas.
    explicit Canvas(Image& image, Vec2 origin = {}, float scale = 1.0f, float angleDeg = 0.0f);

    /// Paints the inside of `shape` (edges anti-aliased over one pixel) at `opacity`.
    void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    /// Fills `shape` with `outline` grown by `width`, then with `paint`: a part with a dark rim.
    void FillOutlined(const Shape& shape, const Paint& paint, const Color& outline, float width);

    /// The picture pixels (inclusive, clipped to the image) that `shape` may touch; false when
    /// none.
    bool PixelBox(const Shape& shape, int& x0, int& y0, int& x1, int& y1) const;
    /// Distance in pixels from the centre of pixel (x, y) to the edge of `shape`.
    [[nodiscard]] float PixelDistance(const Shape& shape, int x, int y) const;

    [[nodiscard]] Vec2 ToPixel(Vec2 local) const;
    [[nodiscard]] Vec2 ToLocal(Vec2 pixel) const;
    [[nodiscard]] float Scale() const { return _scale; }

  private:
    Image& _image;
    Vec2 _origin;
    float _scale;
    float _cos;
    float _sin;
};

}  // namespace assetgen
