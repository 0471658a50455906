// Whole-picture operations: an outline around everything drawn, soft shadows and glows, and
// copying one picture into another.
#pragma once

#include "Image.h"

namespace assetgen {

/// Puts a rim of `color`, `radius` pixels wide, around every opaque part of `image`.
void AddOutline(Image& image, const Color& color, float radius);
/// Puts a blurred copy of the picture's silhouette in `color`, moved by `offset`, beneath it.
void AddShadow(Image& image, const Color& color, Vec2 offset, int blurRadius);
/// A box blur of every channel, `radius` pixels each way, run twice (close to a Gaussian).
void Blur(Image& image, int radius);
/// Composites `source` over `target` with its top-left corner at (x, y), at `opacity`.
void DrawImage(Image& target, const Image& source, int x, int y, float opacity = 1.0f);
/// `source` resampled to `width` x `height` (box filter when shrinking, bilinear otherwise).
[[nodiscard]] Image Resized(const Image& source, int width, int height);
/// The picture mirrored left to right.
[[nodiscard]] Image FlippedX(const Image& source);

}  // namespace assetgen
