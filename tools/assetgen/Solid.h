// Raised parts for the pictures' slight top-down-oblique look: a part is its top face drawn
// at its height above the ground and its sides swept down to its base, in a darker shade,
// both with a dark rim. Heights are picture pixels; the sweep goes straight down the picture
// whatever way the part is turned, which is what makes turned parts look solid.
#pragma once

#include "Canvas.h"
#include "Paint.h"
#include "Shape.h"

namespace assetgen {

class Solid {
  public:
    /// Parts are drawn through `canvas`'s transform, their heights offset straight up the image.
    Solid(Image& image, Vec2 origin, float scale, float angleDeg, Color outline, float rim);

    /// A part whose top face sits `top` pixels up and whose sides reach down to `base`.
    void Part(const Shape& shape, const Color& color, float base, float top);
    /// A flat mark painted on a face that sits `height` pixels up.
    void Mark(const Shape& shape, const Paint& paint, float height, float opacity = 1.0f);
    /// The canvas of a face `height` pixels up.
    [[nodiscard]] Canvas At(float height) const;

  private:
    Image& _image;
    Vec2 _origin;
    float _scale;
    float _angle;
    Color _outline;
    float _rim;
};

}  // namespace assetgen
