// Picture operations. The outline is a dilation of the alpha channel by a disc, with the disc's
// edge softened by a pixel so the rim keeps smooth edges.
#include "ImageOps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {
namespace {

// One pass of a box blur along rows (horizontal) or columns, `radius` each way.
void BoxPass(std::vector<Color>& pixels, int width, int height, int radius, bool horizontal) {
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    // Holds an untouched copy of the row or column, because at(i) overwrites the pixels while the
    // sliding window still has to subtract their old values.
    std::vector<Color> line(static_cast<std::size_t>(length));
    // The divisor stays at the full window size near the ends too, so a radius of 2 divides by 5
    // even where part of the window hangs outside. Pixels out there count as transparent, which
    // makes the picture fade towards its borders.
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> Color& {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)];
        };
        for (int i = 0; i < length; ++i) {
            line[static_cast<std::size_t>(i)] = at(i);
        }
        Color sum{0, 0, 0, 0};
        const auto get = [&](int i) {
            return i < 0 || i >= length ? Color{0, 0, 0, 0} : line[static_cast<std::size_t>(i)];
        };
        // Fills the window for i = 0 before anything is written.
        for (int i = -radius; i <= radius; ++i) {
            const Color c = get(i);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
        }
        // Moves the window by one pixel per step instead of summing it afresh, so the cost does
        // not grow with the radius. With radius 2, after pixel 0 is written from -2..2, pixel 3
        // enters and pixel -2 leaves, giving -1..3 for pixel 1.
        for (int i = 0; i < length; ++i) {
            at(i) = {sum.r * norm, sum.g * norm, sum.b * norm, sum.a * norm};
            const Color in = get(i + radius + 1);
            const Color out = get(i - radius);
            sum = {sum.r + in.r - out.r, sum.g + in.g - out.g, sum.b + in.b - out.b,
                   sum.a + in.a - out.a};
        }
    }
}

// Row by row from the top, the order that the y * width + x indexing in BoxPass and Blur relies
// on.
std::vector<Color> PixelsOf(const Image& image) {
    std::vector<Color> pixels;
    pixels.reserve(static_cast<std::size_t>(image.Width()) *
                   static_cast<std::size_t>(image.Height()));
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            pixels.push_back(image.At(x, y));
        }
    }
    return pixels;
}

}  // namespace

void AddOutline(Image& image, const Color& color, float radius) {
    const int w = image.Width();
    const int h = image.Height();
    // A tap has weight while its distance is below radius + 0.5, so this square holds the whole
    // disc. Radius 1.8 gives 2.3, rounded up to 3.
    const int reach = static_cast<int>(std::ceil(radius + 0.5f));
    struct Tap {
        int dx;
        int dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            // Full weight inside the disc, then a ramp one pixel wide. For radius 1.8, distance 1
            // is clamped to 1, distance 2 gets 0.3 and distance 3 gets 0 and is dropped.
            const float weight = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            if (weight > 0) {
                taps.push_back({dx, dy, weight});
            }
        }
    }
    Image rim(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (image.At(x, y).a >= 1.0f) {
                continue;  // the picture covers its rim here
            }
            // Takes the strongest covered tap rather than a sum, so many faint neighbours do not
            // add up to a solid rim.
            float best = 0;
            for (const Tap& t : taps) {
                const int sx = x + t.dx;
                const int sy = y + t.dy;
                if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
                    best = std::max(best, image.At(sx, sy).a * t.weight);
                    if (best >= 1.0f) {
                        break;
                    }
                }
            }
            // Colours are premultiplied: r, g and b are scaled by the same alpha that is stored
            // beside them.
            const float a = best * color.a;
            rim.At(x, y) = {color.r * a, color.g * a, color.b * a, a};
        }
    }
    // The rim needed the original alphas, so it was built apart; the picture now goes on top and
    // the result replaces it. The size does not grow, so a rim that would pass the border is cut
    // off.
    DrawImage(rim, image, 0, 0);
    image = std::move(rim);
}

void AddShadow(Image& image, const Color& color, Vec2 offset, int blurRadius) {
    const int w = image.Width();
    const int h = image.Height();
    Image shadow(w, h);
    // The offset is rounded to whole pixels, as the shadow copies alphas without resampling. With
    // ox = 3, shadow column 10 takes its alpha from column 7.
    const int ox = static_cast<int>(std::lround(offset.x));
    const int oy = static_cast<int>(std::lround(offset.y));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = x - ox;
            const int sy = y - oy;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
                const float a = image.At(sx, sy).a * color.a;
                shadow.At(x, y) = {color.r * a, color.g * a, color.b * a, a};
            }
        }
    }
    // Blurred before the picture is drawn over it, so that the picture itself stays sharp.
    Blur(shadow, blurRadius);
    DrawImage(shadow, image, 0, 0);
    image = std::move(shadow);
}

void Blur(Image& image, int radius) {
    if (radius <= 0 || image.Empty()) {
        return;
    }
    const int w = image.Width();
    const int h = image.Height();
    std::vector<Color> pixels = PixelsOf(image);
    // Two rounds of a flat window give a triangular falloff along each axis that reaches 2 *
    // radius pixels; radius 2 spreads colour by up to 4.
    for (int pass = 0; pass < 2; ++pass) {
        BoxPass(pixels, w, h, radius, true);
        BoxPass(pixels, w, h, radius, false);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.At(x, y) = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                    static_cast<std::size_t>(x)];
        }
    }
}

void DrawImage(Image& target, const Image& source, int x, int y, float opacity) {
    for (int sy = 0; sy < source.Height(); ++sy) {
        for (int sx = 0; sx < source.Width(); ++sx) {
            const Color& c = source.At(sx, sy);
            if (c.a <= 0.0f) {
                continue;
            }
            // Opacity scales r, g and b along with alpha to keep the colour premultiplied.
            target.BlendOver(x + sx, y + sy,
                             {c.r * opacity, c.g * opacity, c.b * opacity, c.a * opacity});
        }
    }
}

Image Resized(const Image& source, int width, int height) {
    Image out(width, height);
    // Leaves before the divisions below, returning the new picture with nothing drawn in it.
    if (source.Empty() || out.Empty()) {
        return out;
    }
    const float fx = static_cast<float>(source.Width()) / static_cast<float>(width);
    const float fy = static_cast<float>(source.Height()) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color sum{0, 0, 0, 0};
            // One shrinking axis is enough to choose averaging for both. An axis that grows then
            // takes a single source pixel per output pixel.
            if (fx > 1.0f || fy > 1.0f) {
                const int sx0 = static_cast<int>(static_cast<float>(x) * fx);
                const int sy0 = static_cast<int>(static_cast<float>(y) * fy);
                // Spans at least one source column. Shrinking 5 columns to 2 gives fx = 2.5, so
                // output 0 averages columns 0 and 1 and output 1 averages columns 2 to 4.
                const int sx1 = std::max(sx0 + 1, static_cast<int>(static_cast<float>(x + 1) * fx));
                const int sy1 = std::max(sy0 + 1, static_cast<int>(static_cast<float>(y + 1) * fy));
                int n = 0;
                for (int sy = sy0; sy < std::min(sy1, source.Height()); ++sy) {
                    for (int sx = sx0; sx < std::min(sx1, source.Width()); ++sx) {
                        const Color& c = source.At(sx, sy);
                        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                        ++n;
                    }
                }
                const float k = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
                out.At(x, y) = {sum.r * k, sum.g * k, sum.b * k, sum.a * k};
            } else {
                // Maps pixel centres rather than corners, so the result does not drift sideways.
                // Enlarging 2 columns to 4 samples at 0, 0.25, 0.75 and 1 after clamping.
                const float sx = std::clamp((static_cast<float>(x) + 0.5f) * fx - 0.5f, 0.0f,
                                            static_cast<float>(source.Width() - 1));
                const float sy = std::clamp((static_cast<float>(y) + 0.5f) * fy - 0.5f, 0.0f,
                                            static_cast<float>(source.Height() - 1));
                const int ix = static_cast<int>(sx);
                const int iy = static_cast<int>(sy);
                // On the last column or row the neighbour is the pixel itself, which keeps the
                // lookup inside the source.
                const int jx = std::min(ix + 1, source.Width() - 1);
                const int jy = std::min(iy + 1, source.Height() - 1);
                const float tx = sx - static_cast<float>(ix);
                const float ty = sy - static_cast<float>(iy);
                const auto lerp = [](const Color& a, const Color& b, float t) {
                    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t,
                                 a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
                };
                out.At(x, y) = lerp(lerp(source.At(ix, iy), source.At(jx, iy), tx),
                                    lerp(source.At(ix, jy), source.At(jx, jy), tx), ty);
            }
        }
    }
    return out;
}

Image FlippedX(const Image& source) {
    Image out(source.Width(), source.Height());
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) {
            // Column 0 lands in the last column; a second picture is needed because writing in
            // place would destroy pixels not yet read.
            out.At(source.Width() - 1 - x, y) = source.At(x, y);
        }
    }
    return out;
}

}  // namespace assetgen
