// Effect pictures. Glows are drawn as a blurred copy under a crisp core, which reads as light
// on any background. Beam-like bullets keep the same look along their length so the game can
// stretch them.
#include "EffectArt.h"

#include <cmath>
#include <vector>

#include "Canvas.h"
#include "ImageOps.h"
#include "Noise.h"
#include "Palette.h"
#include "Shape.h"
#include "TankArt.h"

namespace assetgen {
namespace {

const Color kLine = Hex(0x1E2126);

// A picture of `w` x `h` with the canvas origin at its centre, one pixel per unit.
struct Sheet {
    // Must stay declared before the canvas, which keeps a reference to it. A copied Sheet would
    // still draw into the picture of the first one, so the functions below return the image and
    // not the sheet.
    Image image;
    Canvas canvas;
    Sheet(int w, int h) : image(w, h), canvas(image, {w * 0.5f, h * 0.5f}, 1.0f) {}
};

// Puts the light behind what is already drawn: the shape is filled and blurred on a blank picture,
// the current picture goes on top, and the result replaces it. It can therefore be called after
// the body is painted. The origin is given in pixels because a separate canvas is used, and it
// should match the caller's, normally half the picture's size.
void Glow(Image& image, const Shape& shape, const Color& color, int blur, Vec2 origin) {
    Image glow(image.Width(), image.Height());
    Canvas(glow, origin, 1.0f).Fill(shape, color);
    Blur(glow, blur);
    DrawImage(glow, image, 0, 0);
    // Moves into the same Image object, so a Sheet's canvas goes on drawing into the right
    // picture.
    image = std::move(glow);
}

// Takes the picture by value and outlines that copy, so the caller's sheet is left as it was.
Image Outlined(Image image, float radius = 1.5f) {
    AddOutline(image, WithAlpha(kLine, 0.9f), radius);
    return image;
}

Image Orb(int size, const Color& color) {
    Sheet s(size, size);
    const float r = static_cast<float>(size) * 0.28f;
    s.canvas.Fill(Shape::Circle({0, 0}, r),
                  Paint::Radial({-r * 0.3f, -r * 0.3f}, r * 1.3f, Lighter(color, 0.8f), color));
    Glow(s.image, Shape::Circle({0, 0}, r * 1.3f), WithAlpha(color, 0.8f), size / 8,
         {size * 0.5f, size * 0.5f});
    return s.image;
}

// Stacks three ragged flames, each smaller and drawn over the last, on a soft round glow, then
// scatters sparks near the rim. The shape depends on the seed alone, so equal arguments give the
// same picture.
Image FireBurst(const Color& outer, const Color& mid, const Color& core, int seed, float spikes) {
    constexpr int kSizePx = 128;
    Sheet s(kSizePx, kSizePx);
    Noise noise(static_cast<std::uint32_t>(seed));
    // A jagged flame outline: radius varies with angle through noise.
    const auto burst = [&](float radius, float jag, float turn) {
        std::vector<Vec2> pts;
        const int n = 40;
        for (int i = 0; i < n; ++i) {
            // Angles start at the picture's top and run clockwise, which is why x takes the sine
            // and y the negative cosine.
            const float a = (static_cast<float>(i) / n) * 6.2831853f + turn;
            // Odd points are pulled inwards to form the teeth: with spikes at 0.15 they sit at 85
            // percent of the radius, at 0.5 halfway to the centre.
            const float spike = (i % 2 == 0 ? 1.0f : 1.0f - spikes);
            // A noise value of 1 keeps the full radius and 0 cuts it to 1 - jag, which is 65
            // percent for the outer flame. The radius is also the second noise coordinate, so the
            // three flames do not repeat one outline.
            const float r = radius * spike *
                            (1.0f - jag + jag * noise.Value(static_cast<float>(i) * 0.7f, radius));
            pts.push_back({std::sin(a) * r, -std::cos(a) * r});
        }
        return Shape::Polygon(pts);
    };
    s.canvas.Fill(Shape::Circle({0, 0}, 56),
                  Paint::Radial({0, 0}, 56, WithAlpha(outer, 0.55f), WithAlpha(outer, 0.0f)));
    s.canvas.Fill(burst(50, 0.35f, 0.0f), outer);
    // The inner flames are turned a little so that their teeth do not line up with those of the
    // flame below.
    s.canvas.Fill(burst(36, 0.3f, 0.08f), mid);
    s.canvas.Fill(burst(20, 0.25f, 0.15f), core);
    for (int i = 0; i < 7; ++i) {
        // Seven steps of 0.9 radians make 6.3, just about a full turn, so the sparks go once
        // round.
        const float a = static_cast<float>(i) * 0.9f + 0.4f;
        const float r = 42.0f + 10.0f * noise.Hash(i, 3);
        s.canvas.Fill(
            Shape::Circle({std::sin(a) * r, -std::cos(a) * r}, 2.5f + 2.0f * noise.Hash(i, 5)),
            mid);
    }
    return s.image;
}

Image RingBurst(const Color& color, const Color& core) {
    Sheet s(128, 128);
    s.canvas.Fill(Shape::Circle({0, 0}, 56),
                  Paint::Radial({0, 0}, 56, WithAlpha(color, 0.5f), WithAlpha(color, 0)));
    // Two shells on the same circle: the thinner light one leaves a coloured border on both sides
    // of it.
    s.canvas.Fill(Shape::Circle({0, 0}, 44).Shell(5), color);
    s.canvas.Fill(Shape::Circle({0, 0}, 44).Shell(2), Lighter(color, 0.6f));
    s.canvas.Fill(Shape::Star({0, 0}, 30, 9, 8, 22.5f), WithAlpha(core, 0.9f));
    s.canvas.Fill(Shape::Circle({0, 0}, 10), Hex(0xFFFFFF));
    return s.image;
}

// Spreads the rays evenly round the centre, either as bent lightning or as pointed splinters. The
// count must be above zero to draw rays, and the length has to stay under 64, half the sheet.
Image Shards(const Color& color, int count, float length, bool electric) {
    Sheet s(128, 128);
    s.canvas.Fill(Shape::Circle({0, 0}, 56),
                  Paint::Radial({0, 0}, 56, WithAlpha(color, 0.55f), WithAlpha(color, 0)));
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count) + 0.2f;
        const Vec2 dir{std::sin(a), -std::cos(a)};
        // The ray's direction turned by a quarter, used to give the ray its width or its bends.
        const Vec2 side{-dir.y, dir.x};
        // Odd rays are shortened to 72 percent, so a length of 56 alternates with about 40.
        const float l = length * (i % 2 == 0 ? 1.0f : 0.72f);
        if (electric) {
            // The bolt bends 6 units to one side at 35 percent of its length and to the other at
            // 65 percent, then ends back on the ray's line with a thinner last piece. The union
            // fills the three pieces as one shape, without seams at the bends.
            const Vec2 p1 = dir * (l * 0.35f) + side * 6.0f;
            const Vec2 p2 = dir * (l * 0.65f) - side * 6.0f;
            const Vec2 p3 = dir * l;
            s.canvas.Fill(Shape::Capsule({0, 0}, p1, 2.2f)
                              .Union(Shape::Capsule(p1, p2, 2.2f))
                              .Union(Shape::Capsule(p2, p3, 1.6f)),
                          color);
        } else {
            // The splinter's base reaches 3 units behind the centre, so the roots overlap there;
            // the bright discs drawn after the loop cover the crossing.
            s.canvas.FillOutlined(Shape::Polygon({side * 5.0f, dir * l, side * -5.0f, dir * -3.0f}),
                                  Lighter(color, 0.4f), Darker(color, 0.3f), 1.0f);
        }
    }
    s.canvas.Fill(Shape::Circle({0, 0}, 14), Lighter(color, 0.7f));
    s.canvas.Fill(Shape::Circle({0, 0}, 7), Hex(0xFFFFFF));
    return s.image;
}

Image Splash(const Color& color) {
    Sheet s(128, 128);
    Shape blob = Shape::Circle({0, 0}, 26);
    const Vec2 lumps[] = {{18, -16}, {-20, -10}, {-14, 18}, {20, 14}, {0, -26}, {2, 24}};
    // The lumps are joined into one shape before painting, so the dark rim follows the outer
    // contour and does not cross the inside.
    for (const Vec2& l : lumps) {
        blob = blob.Union(Shape::Circle(l, 12));
    }
    s.canvas.Fill(blob.Grown(2), Darker(color, 0.4f));
    s.canvas.Fill(blob, Paint::Radial({-8, -8}, 44, Lighter(color, 0.45f), color));
    const Vec2 drops[] = {{40, -30}, {-42, -22}, {-34, 36}, {44, 26}, {6, -48}, {-6, 46}};
    for (const Vec2& d : drops) {
        s.canvas.Fill(Shape::Circle(d, 5), color);
    }
    s.canvas.Fill(Shape::Ellipse({-10, -12}, {8, 5}), WithAlpha(Hex(0xFFFFFF), 0.6f));
    return s.image;
}

// Builds a cloud from one blob in the middle and six around it, each shaded with its light from
// the upper left. The same seed gives the same cloud.
Image Puff(const Color& color, int size, std::uint32_t seed) {
    Sheet s(size, size);
    Noise noise(seed);
    const float r = static_cast<float>(size) * 0.2f;
    for (int i = 0; i < 7; ++i) {
        const float a = static_cast<float>(i) * 0.9f;
        // For a hash of 1 a blob's centre lies at 1.1 r and its radius is 1.2 r, so it reaches 2.3
        // r, or 0.46 of the size: just inside the picture's half.
        const float d = i == 0 ? 0.0f : r * (0.7f + 0.4f * noise.Hash(i, 1));
        const Vec2 c{std::sin(a) * d, -std::cos(a) * d};
        s.canvas.Fill(
            Shape::Circle(c, r * (0.8f + 0.4f * noise.Hash(i, 2))),
            Paint::Radial(c + Vec2{-r * 0.3f, -r * 0.4f}, r * 1.4f, Lighter(color, 0.3f), color));
    }
    // Whole-number division: sizes 64, 96 and 128 blur by 2, 3 and 4, and a size below 32 would
    // get no blur radius.
    Blur(s.image, size / 32);
    return s.image;
}

Image Tornado() {
    Sheet s(96, 128);
    // Stacks nine ellipses from the foot upwards, so the wider upper ones overlap those below: y
    // goes from 52 to -48 while the half width grows from 6 to 40. The sway shifts them sideways
    // by up to 6, which still fits the half width of 48.
    for (int i = 0; i < 9; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        const float y = 52.0f - t * 100.0f;
        const float w = 6.0f + t * 34.0f;
        const float sway = std::sin(t * 5.0f) * 6.0f;
        s.canvas.Fill(Shape::Ellipse({sway, y}, {w, 5.0f + t * 4.0f}).Grown(1.5f),
                      Hex(0x3E6A70, 0.8f));
        s.canvas.Fill(
            Shape::Ellipse({sway, y}, {w, 5.0f + t * 4.0f}),
            Paint::Linear({sway - w, y}, {sway + w, y}, Hex(0xE8FFFB, 0.95f), Hex(0x8CC9C2, 0.9f)));
        s.canvas.Fill(Shape::Ellipse({sway + w * 0.2f, y + 1}, {w * 0.55f, 1.4f}),
                      Hex(0x6FA7A1, 0.8f));
    }
    return s.image;
}

}  // namespace

namespace {

// Shots that fly need to be seen at a phone's size: a bright halo round the body and, for the
// ones that fly nose first (the picture's top), a short fading trail behind it. Mines lie
// still, tornadoes spin and shields and lasers glow already, so they get the halo alone; the
// satellite's beam is stretched to its length and keeps its own picture.
Image Visible(const Image& body, std::string_view kind, const Color& glow) {
    if (kind == "satellite") {
        return body;
    }
    // Kinds not listed here get a trail, including any unknown kind that BulletBody draws as a
    // plain orb.
    const bool trail = kind != "mine" && kind != "wind" && kind != "shield" && kind != "laser";
    constexpr int kPad = 12;
    const int trailLength = trail ? 34 : 0;
    // The trail's room is left above the body too, so the body stays at the picture's centre
    // (its pivot: where the shot really is).
    Image image(body.Width() + 2 * kPad, body.Height() + 2 * (kPad + trailLength));
    const int top = kPad + trailLength;
    // The equal room above and below keeps the pivot right: a rocket body of 24 x 64 gives a
    // picture of 48 x 156, with top at 46 and the centre at 46 + 32 = 78, half of 156.
    const float cx = static_cast<float>(image.Width()) * 0.5f;
    const float cy = static_cast<float>(top) + static_cast<float>(body.Height()) * 0.5f;
    if (trail) {
        Canvas c(image);
        // The cap keeps wide bodies from dragging a broad smear: the cannon's 36 would give 11.5
        // and gets 8, while the rocket's 24 gives 7.7.
        const float width = std::min(static_cast<float>(body.Width()) * 0.32f, 8.0f);
        // The trail begins at the body's centre and not at its tail, so no gap shows; the body is
        // drawn over that part later.
        const Vec2 from{cx, cy};
        const Vec2 to{cx, static_cast<float>(image.Height()) - 4};
        c.Fill(Shape::Capsule(from, to, width),
               Paint::Linear(from, to, WithAlpha(glow, 0.85f), WithAlpha(glow, 0.0f)));
        c.Fill(Shape::Capsule(from, to, width * 0.45f),
               Paint::Linear(from, to, Hex(0xFFFFFF, 0.9f), Hex(0xFFFFFF, 0.0f)));
    }
    // The halo: the body's own shape, grown and blurred, in a light tint of the kind's colour.
    Image halo(image.Width(), image.Height());
    // The body serves here as a mask: the loop replaces its colours with the glow colour and makes
    // alpha either full or nothing, dropping pixels at 0.05 or less.
    DrawImage(halo, body, kPad, top);
    for (int y = 0; y < halo.Height(); ++y) {
        for (int x = 0; x < halo.Width(); ++x) {
            const float a = halo.At(x, y).a;
            halo.At(x, y) = Premultiply(WithAlpha(glow, a > 0.05f ? 1.0f : 0.0f));
        }
    }
    // An outline in the halo's own colour simply makes the silhouette 4 pixels larger before it is
    // softened.
    AddOutline(halo, glow, 4);
    Blur(halo, 4);
    // The order matters: the halo goes over the trail, and the body comes last so that its edges
    // stay crisp.
    DrawImage(image, halo, 0, 0);
    DrawImage(image, body, kPad, top);
    return image;
}

}  // namespace

// Two stages: BulletBody draws the bare shot and Visible adds padding, trail and halo, so the
// result is larger than the body's sheet for kinds other than the satellite.
Image EffectArt::Bullet(std::string_view kind) {
    return Visible(BulletBody(kind), kind, Lighter(TankArt::KindAccent(kind), 0.55f));
}

// Flying shots are drawn nose up, towards negative y, because Visible lays the trail below the
// body. The sheet is centred on the shot, which keeps the pivot in place, so a new kind should
// follow both rules.
Image EffectArt::BulletBody(std::string_view kind) {
    const Color color = TankArt::KindColor(kind);
    const Color accent = TankArt::KindAccent(kind);
    if (kind == "cannon") {
        Sheet s(36, 36);
        s.canvas.Fill(Shape::Circle({0, 0}, 11),
                      Paint::Radial({-4, -4}, 14, Hex(0x8A939B), Hex(0x2B3036)));
        s.canvas.Fill(Shape::Circle({-4, -4}, 3), WithAlpha(Hex(0xFFFFFF), 0.7f));
        return Outlined(s.image);
    }
    if (kind == "bow") {
        Sheet s(18, 60);
        s.canvas.Fill(Shape::Box({0, 4}, {1.6f, 22}), Hex(0x8B5A2B));
        s.canvas.Fill(Shape::Polygon({{0, -28}, {5, -17}, {-5, -17}}), Hex(0xB0BEC5));
        // The factor mirrors one feather to the other side of the shaft.
        for (const float x : {-1.0f, 1.0f}) {
            s.canvas.Fill(
                Shape::Polygon({{x * 1.5f, 14}, {x * 7, 26}, {x * 7, 30}, {x * 1.5f, 22}}),
                Hex(0xE53935));
        }
        return Outlined(s.image, 1.2f);
    }
    if (kind == "wood") {
        Sheet s(36, 36);
        s.canvas.Fill(
            Shape::Polygon({{-10, -9}, {2, -13}, {12, -6}, {11, 7}, {1, 12}, {-11, 8}, {-13, -1}})
                .Grown(1),
            Paint::Radial({-4, -5}, 18, Hex(0xA39E93), Hex(0x5F5A52)));
        s.canvas.Fill(Shape::Capsule({-4, 2}, {3, 5}, 1), Hex(0x4A4640));
        return Outlined(s.image);
    }
    if (kind == "multi") {
        Sheet s(16, 32);
        s.canvas.Fill(Shape::Box({0, 4}, {4, 9}, 1.5f), Hex(0xD4A537));
        // The intersection cuts the ellipse flat at the bottom, so the tip sits on the case like a
        // bullet's head.
        s.canvas.Fill(Shape::Ellipse({0, -6}, {4, 7}).Intersect(Shape::Box({0, -8}, {5, 7})),
                      Hex(0xC26A3A));
        return Outlined(s.image, 1.2f);
    }
    if (kind == "bolt") {
        Sheet s(36, 60);
        const Shape zig =
            Shape::Polygon({{4, -26}, {-8, 0}, {0, 0}, {-5, 26}, {9, -5}, {1, -5}, {8, -26}});
        // The light's origin repeats half the sheet's size, 36 x 60, and has to change along with
        // it.
        Glow(s.image, zig.Grown(3), Hex(0xFFF59D, 0.9f), 4, {18, 30});
        s.canvas.Fill(zig, Hex(0xFFEB3B));
        // Growing by a negative amount shrinks the shape, which leaves a yellow edge round the
        // white core.
        s.canvas.Fill(zig.Grown(-1.5f), Hex(0xFFFFFF));
        return s.image;
    }
    if (kind == "rocket") {
        Sheet s(24, 64);
        s.canvas.Fill(Shape::Polygon({{0, 30}, {5, 18}, {-5, 18}}),
                      Paint::Vertical(Hex(0xFFF176), Hex(0xFF7043, 0.2f)));
        s.canvas.Fill(Shape::Box({0, 0}, {5, 16}, 2), Hex(0xF4F4F4));
        s.canvas.Fill(Shape::Polygon({{0, -28}, {5, -14}, {-5, -14}}), Hex(0xE23B2B));
        for (const float x : {-1.0f, 1.0f}) {
            s.canvas.Fill(Shape::Polygon({{x * 5, 8}, {x * 10, 18}, {x * 5, 16}}), Hex(0xE23B2B));
        }
        return Outlined(s.image, 1.2f);
    }
    if (kind == "ice") {
        Sheet s(24, 52);
        const Shape shard = Shape::Polygon({{0, -24}, {8, -4}, {4, 22}, {-4, 22}, {-8, -4}});
        Glow(s.image, shard, Hex(0xB3E5FC, 0.8f), 3, {12, 26});
        s.canvas.Fill(shard, Paint::Linear({-8, 0}, {8, 0}, Hex(0xE1F5FE), Hex(0x4FC3F7)));
        s.canvas.Fill(Shape::Polygon({{0, -22}, {2.5f, -4}, {0, 18}, {-1.5f, -4}}),
                      Hex(0xFFFFFF, 0.85f));
        return Outlined(s.image, 1.0f);
    }
    if (kind == "mine") {
        Sheet s(40, 40);
        // Eight spikes at steps of 45 degrees. They reach 15 + 2.2 units, beyond the body's 11 but
        // inside the sheet's half of 20, with room left for the outline.
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 0.785398f;
            s.canvas.Fill(Shape::Capsule({0, 0}, {std::sin(a) * 15, -std::cos(a) * 15}, 2.2f),
                          Hex(0x78909C));
        }
        s.canvas.Fill(Shape::Circle({0, 0}, 11),
                      Paint::Radial({-3, -3}, 14, Hex(0x6D7680), Hex(0x2E3338)));
        s.canvas.Fill(Shape::Circle({0, 0}, 4), Hex(0xFF3B30));
        return Outlined(s.image);
    }
    if (kind == "dual") {
        Sheet s(32, 36);
        for (const float x : {-7.0f, 7.0f}) {
            // Since Glow works behind the existing picture, the second bolt's light cannot wash
            // over the first bolt.
            Glow(s.image, Shape::Capsule({x, -8}, {x, 8}, 5), WithAlpha(accent, 0.9f), 3, {16, 18});
            s.canvas.Fill(Shape::Capsule({x, -8}, {x, 8}, 4), color);
            s.canvas.Fill(Shape::Capsule({x, -7}, {x, 5}, 1.8f), Hex(0xFFFFFF));
        }
        return s.image;
    }
    if (kind == "poison") {
        Sheet s(32, 40);
        // Circle and point are one shape, so the dark rim runs round the whole drop without a line
        // where they meet.
        const Shape drop =
            Shape::Circle({0, -4}, 10).Union(Shape::Polygon({{-8, 0}, {8, 0}, {0, 16}}));
        s.canvas.FillOutlined(drop, Paint::Radial({-3, -8}, 16, Lighter(accent, 0.5f), color),
                              Darker(color, 0.4f), 1.2f);
        s.canvas.Fill(Shape::Circle({-3, -8}, 2.5f), Hex(0xFFFFFF, 0.8f));
        return s.image;
    }
    if (kind == "satellite") {
        Sheet s(24, 64);
        Glow(s.image, Shape::Capsule({0, -22}, {0, 22}, 7), Hex(0x64B5F6, 0.9f), 4, {12, 32});
        s.canvas.Fill(Shape::Capsule({0, -22}, {0, 22}, 4.5f), Hex(0x90CAF9));
        s.canvas.Fill(Shape::Capsule({0, -20}, {0, 20}, 2), Hex(0xFFFFFF));
        return s.image;
    }
    if (kind == "laser") {
        // Uniform along its height: the game stretches it into a beam.
        Image image(28, 64);
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                // Distance from the middle column, from 0 there to nearly 1 at the sides. The core
                // is pure white up to 0.15 and gone by 0.3. For x = 9, d is 0.32, so the core is 0
                // and the accent's alpha is 0.68 * 0.68 * 0.9, about 0.41.
                const float d = std::abs((static_cast<float>(x) + 0.5f) - 14.0f) / 14.0f;
                const float glow = std::clamp(1.0f - d, 0.0f, 1.0f);
                const float core = std::clamp((0.3f - d) / 0.15f, 0.0f, 1.0f);
                const Color c = Mix(WithAlpha(accent, glow * glow * 0.9f), Hex(0xFFFFFF), core);
                image.At(x, y) = Premultiply(c);
            }
        }
        return image;
    }
    if (kind == "wind") {
        Sheet s(44, 44);
        // Three arms a third of a turn apart, each winding 3.2 radians, about half a turn, while
        // its radius grows from 4 to 19.
        for (int arm = 0; arm < 3; ++arm) {
            std::vector<Vec2> pts;
            for (int i = 0; i <= 12; ++i) {
                const float t = static_cast<float>(i) / 12.0f;
                const float a = static_cast<float>(arm) * 2.0944f + t * 3.2f;
                pts.push_back({std::sin(a) * (4 + 15 * t), -std::cos(a) * (4 + 15 * t)});
            }
            // Short round-ended pieces are chained into a curve, and the radius falls from 2.48 to
            // 1.16 so that the arm tapers outwards.
            for (std::size_t i = 1; i < pts.size(); ++i) {
                s.canvas.Fill(
                    Shape::Capsule(pts[i - 1], pts[i], 2.6f - static_cast<float>(i) * 0.12f),
                    Hex(0xE0F7F4));
            }
        }
        Glow(s.image, Shape::Circle({0, 0}, 16), Hex(0x4DD0C1, 0.8f), 3, {22, 22});
        return s.image;
    }
    if (kind == "shield") {
        return Orb(32, accent);
    }
    // Unknown kinds still get a visible shot, with the same look as the shield.
    return Orb(32, accent);
}

Image EffectArt::Explosion(std::string_view kind) {
    const Color color = TankArt::KindColor(kind);
    const Color accent = TankArt::KindAccent(kind);
    // Seeding from the name lets cannon and rocket, which share colours and spikes, differ in
    // outline and yet come out the same on each run.
    const int seed = static_cast<int>(NameHash(kind) % 1000u);
    if (kind == "cannon" || kind == "rocket" || kind == "mine" || kind == "dual") {
        return FireBurst(Hex(0xE8501F), Hex(0xFFA726), Hex(0xFFF3B0), seed,
                         kind == "dual" ? 0.3f : 0.15f);
    }
    if (kind == "bolt")
        return Shards(Hex(0xFFEB3B), 10, 56, true);
    if (kind == "ice")
        return Shards(Hex(0x81D4FA), 8, 52, false);
    if (kind == "poison")
        return Splash(accent);
    if (kind == "bow" || kind == "wood") {
        return FireBurst(Hex(0x8D6E63), Hex(0xBCAAA4), Hex(0xEFEBE9), seed, 0.4f);
    }
    if (kind == "multi")
        return FireBurst(Hex(0xFFB300), Hex(0xFFE082), Hex(0xFFFFFF), seed, 0.5f);
    if (kind == "wind")
        return Puff(Hex(0xB2EBF2), 128, 77);
    if (kind == "laser" || kind == "shield" || kind == "satellite")
        return RingBurst(accent, Lighter(accent, 0.5f));
    // Kinds without a look of their own burst in their own colour, fading to a white core.
    return FireBurst(color, Lighter(color, 0.4f), Hex(0xFFFFFF), seed, 0.2f);
}

// Each name in the catalogue's effect list has a branch here. An unknown name gives a
// default-constructed image, so a new entry in that list needs its own branch.
Image EffectArt::Effect(std::string_view name) {
    if (name == "fx_smoke")
        return Puff(Hex(0xB0B4B8), 96, 11);
    if (name == "fx_ghost") {
        return Puff(Hex(0xF2F7FF), 64, 23);
    }
    if (name == "fx_tornado")
        return Tornado();
    if (name == "fx_glow") {
        Sheet s(64, 64);
        // A radius of 31 in a half size of 32 lets the light fade out before the border, so no
        // square edge shows when the sprite is enlarged.
        s.canvas.Fill(Shape::Circle({0, 0}, 31),
                      Paint::Radial({0, 0}, 31, Hex(0xFFFFFF), Hex(0xFFFFFF, 0)));
        return s.image;
    }
    if (name == "fx_sparkle" || name == "fx_star" || name == "fx_hit") {
        Sheet s(64, 64);
        // These three share the warm glow and differ in the star laid over it.
        s.canvas.Fill(Shape::Circle({0, 0}, 30),
                      Paint::Radial({0, 0}, 30, Hex(0xFFF8D0, 0.8f), Hex(0xFFE066, 0)));
        if (name == "fx_sparkle") {
            s.canvas.Fill(Shape::Star({0, 0}, 28, 5, 4), Hex(0xFFFFFF));
        } else if (name == "fx_star") {
            s.canvas.FillOutlined(Shape::Star({0, 2}, 24, 10, 5), Paint::Shaded(Hex(0xFFD54F), 4),
                                  Hex(0xC98A00), 1.5f);
        } else {
            s.canvas.Fill(Shape::Star({0, 0}, 26, 8, 8, 22.5f), Hex(0xFFFFFF));
        }
        return s.image;
    }
    if (name == "fx_ring") {
        Sheet s(128, 128);
        s.canvas.Fill(Shape::Circle({0, 0}, 56).Shell(5), Hex(0xFFFFFF));
        Blur(s.image, 1);
        return s.image;
    }
    if (name == "fx_spark") {
        Sheet s(16, 48);
        // The gradient runs down the shape, so the spark is white at the top and fades away at the
        // bottom.
        s.canvas.Fill(Shape::Capsule({0, -20}, {0, 20}, 4),
                      Paint::Vertical(Hex(0xFFFFFF), Hex(0xFFD54F, 0.0f)));
        return s.image;
    }
    if (name == "fx_buff" || name == "fx_levelup") {
        const int size = name == "fx_buff" ? 64 : 128;
        // Coordinates, shading depth and outline width are all multiplied by k, so both sizes
        // share one drawing: the arrow's tip is at -24 for the 64 sheet and at -48 for the 128
        // one.
        const float k = static_cast<float>(size) / 64.0f;
        Sheet s(size, size);
        const Color gold = name == "fx_buff" ? Hex(0x9CFF57) : Hex(0xFFD54F);
        s.canvas.Fill(Shape::Circle({0, 0}, 30 * k),
                      Paint::Radial({0, 0}, 30 * k, WithAlpha(gold, 0.6f), WithAlpha(gold, 0)));
        const Shape arrow = Shape::Polygon({{0, -24 * k},
                                            {18 * k, -4 * k},
                                            {7 * k, -4 * k},
                                            {7 * k, 20 * k},
                                            {-7 * k, 20 * k},
                                            {-7 * k, -4 * k},
                                            {-18 * k, -4 * k}});
        s.canvas.FillOutlined(arrow, Paint::Shaded(gold, 3 * k), Darker(gold, 0.5f), 1.5f * k);
        return s.image;
    }
    return {};
}

}  // namespace assetgen
