// Background pictures. Ground is smooth fractal noise between a theme's light and dark tones,
// with a faint grain, then scattered details placed on a jittered grid from fixed seeds. Later
// pictures of a battle shift towards evening light, so the change at 70 and 80 seconds is
// felt without hiding the units.
#include "BackgroundArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Canvas.h"
#include "ImageOps.h"
#include "Noise.h"
#include "Palette.h"
#include "Shape.h"

namespace assetgen {
namespace {

// Chooses the ground colours, the scattered details and the battle road's colours. A new value
// needs a case in GroundOf, Decorate and RoadOf, because none of their switches has a default.
enum class Theme { Meadow, Canyon, Lava };

// Tones for one chapter's page. PaintGround runs its noise from dark to light, SeamColour takes
// the midpoint of those two, and Decorate uses detail for the thin strokes lying on the ground.
struct Ground {
    Color light;
    Color dark;
    Color detail;
    Color accent;
};

Theme ThemeOf(int chapter) {
    // The second modulo keeps the index in 0..2 for chapters below 1 as well: chapter 0 gives (-1
    // + 3) % 3 = 2, which is Lava, while chapter 4 gives 0, Meadow again.
    const int t = ((chapter - 1) % 3 + 3) % 3;
    return t == 0 ? Theme::Meadow : t == 1 ? Theme::Canyon : Theme::Lava;
}

// Chapters beyond the third reuse the themes with their hue turned.
Color Shifted(const Color& c, int chapter) {
    // Counts full passes through the three themes: chapters 1 to 3 give 0 and keep their colours,
    // and chapter 4 gives 1. The max holds chapters below 1 at round 0.
    const int round = std::max(0, (chapter - 1) / 3);
    if (round == 0) {
        return c;
    }
    // Each round moves a quarter of the way further towards the same colour with its channels
    // rotated. The fmod wraps at a full turn, so round 4 (chapters 13 to 15) is back at the plain
    // theme colours.
    const float turn = 0.25f * static_cast<float>(round);
    return Mix(c, Color{c.b, c.r, c.g, c.a}, std::fmod(turn, 1.0f));
}

Ground GroundOf(int chapter) {
    Ground g;
    switch (ThemeOf(chapter)) {
        case Theme::Meadow:
            g = {Hex(0x8BCB55), Hex(0x4F9A35), Hex(0x3B7A28), Hex(0xFFF3A0)};
            break;
        case Theme::Canyon:
            g = {Hex(0xEBC98C), Hex(0xC99458), Hex(0x9A6A3A), Hex(0xF7E2B5)};
            break;
        case Theme::Lava:
            g = {Hex(0x5C4E4A), Hex(0x2E2524), Hex(0x1E1817), Hex(0xFF7A1A)};
            break;
    }
    // The accent is passed on unshifted, so it stays the theme's own in every round.
    return {Shifted(g.light, chapter), Shifted(g.dark, chapter), Shifted(g.detail, chapter),
            g.accent};
}

void PaintGround(Image& image, const Ground& g, std::uint32_t seed, float scale) {
    // The large-scale noise is smooth, so it is worked out every few pixels and interpolated;
    // only the fine grain is per pixel.
    constexpr int kStep = 4;
    const Noise large(seed);
    const Noise grain(seed + 99);
    // Two extra columns and rows, because the interpolation below also reads the sample to the
    // right and the one beneath. With a width of 10, the last pixel has i = 2 and reads column 3,
    // the last of 10 / 4 + 2 = 4.
    const int cols = image.Width() / kStep + 2;
    const int rows = image.Height() / kStep + 2;
    std::vector<float> coarse(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            // Dividing by the scale puts the noise in page units, so a half-size picture shows the
            // same patches as a full-size one: at scale 0.5 pixel 80 samples the same place as
            // pixel 160 at scale 1.
            const float fx = static_cast<float>(i * kStep) / scale;
            const float fy = static_cast<float>(j * kStep) / scale;
            coarse[static_cast<std::size_t>(j * cols + i)] =
                large.Fractal(fx / 160.0f, fy / 160.0f, 4);
        }
    }
    for (int y = 0; y < image.Height(); ++y) {
        const int j = y / kStep;
        const float ty = static_cast<float>(y % kStep) / kStep;
        for (int x = 0; x < image.Width(); ++x) {
            const int i = x / kStep;
            const float tx = static_cast<float>(x % kStep) / kStep;
            const auto at = [&](int a, int b) {
                return coarse[static_cast<std::size_t>(b * cols + a)];
            };
            // Bilinear interpolation: first along x on the sample rows above and below the pixel,
            // then between those two results along y.
            const float top = at(i, j) + (at(i + 1, j) - at(i, j)) * tx;
            const float bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * tx;
            const float n = top + (bottom - top) * ty;
            // A grain cell is two page units wide. That is two pixels at scale 1 and a single
            // pixel at scale 0.5, so the grain shrinks along with the picture.
            const float fine = grain.Hash(static_cast<int>(static_cast<float>(x) / scale / 2.0f),
                                          static_cast<int>(static_cast<float>(y) / scale / 2.0f)) -
                               0.5f;
            // The stretch raises contrast, and the clamp leaves patches of pure dark and pure
            // light. Without grain, n = 0.5 gives 0.55, n = 0.8 and above gives fully light, and
            // anything under about 0.13 gives fully dark. The image holds premultiplied colours,
            // hence the conversion.
            image.At(x, y) = Premultiply(
                Mix(g.dark, g.light, std::clamp(n * 1.5f - 0.2f + fine * 0.06f, 0.0f, 1.0f)));
        }
    }
}

// Points on a jittered grid of `cell` pixels, one in `chance` kept.
template <class Fn>
void Scatter(int width, int height, float cell, float chance, std::uint32_t seed, Fn place) {
    const Noise n(seed);
    // The extra column and row cover the partly filled cells at the right and bottom, so some
    // points can land beyond the picture's edge.
    const int cols = static_cast<int>(static_cast<float>(width) / cell) + 1;
    const int rows = static_cast<int>(static_cast<float>(height) / cell) + 1;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            // Each cell draws up to five hashes, told apart by the offsets 1 to 5. The stride of 7
            // per row is wider than those offsets, so no two rows share a hash. The result depends
            // only on the seed and the grid, which makes the layout repeatable.
            if (n.Hash(i, j * 7 + 1) > chance) {
                continue;
            }
            const Vec2 p{(static_cast<float>(i) + n.Hash(i, j * 7 + 2)) * cell,
                         (static_cast<float>(j) + n.Hash(i, j * 7 + 3)) * cell};
            // The last two hashes are handed on as free variation for the detail, such as its
            // size, turn or colour, independent of where it stands.
            place(p, n.Hash(i, j * 7 + 4), n.Hash(i, j * 7 + 5));
        }
    }
}

void Decorate(Image& image, Theme theme, const Ground& g, std::uint32_t seed, float scale) {
    // Origin at the top left and scale 1, so coordinates here are picture pixels with y pointing
    // down. Cell sizes and shapes are both multiplied by s, so a half-size picture gets about as
    // many details as a full-size one. Each layer has its own seed offset, and later layers cover
    // earlier ones.
    Canvas c(image, {0, 0}, 1.0f);
    const int w = image.Width();
    const int h = image.Height();
    const float s = scale;
    switch (theme) {
        case Theme::Meadow:
            Scatter(w, h, 26 * s, 0.55f, seed + 1, [&](Vec2 p, float a, float b) {
                // A grass tuft of three blades from one root. Negative y is up; the middle blade
                // is 1.2 sizes tall and the outer two, leaning sideways, 0.9.
                const float size = (3.0f + 3.0f * a) * s;
                for (const float dx : {-1.0f, 0.0f, 1.0f}) {
                    c.Fill(Shape::Capsule(
                               p, p + Vec2{dx * size * 0.7f, -size * (1.2f - std::abs(dx) * 0.3f)},
                               0.9f * s),
                           WithAlpha(Mix(g.detail, g.dark, b), 0.8f));
                }
            });
            Scatter(w, h, 60 * s, 0.35f, seed + 2, [&](Vec2 p, float a, float b) {
                const Color petal = b < 0.33f   ? Hex(0xFFFFFF)
                                    : b < 0.66f ? Hex(0xFFE24D)
                                                : Hex(0xFF9EC4);
                for (int k = 0; k < 5; ++k) {
                    // 1.2566 radians is a fifth of a turn, which spaces the five petals evenly;
                    // adding a turns the whole flower so that they do not all look alike.
                    const float ang = static_cast<float>(k) * 1.2566f + a;
                    c.Fill(Shape::Circle(p + Vec2{std::sin(ang), std::cos(ang)} * (2.2f * s),
                                         1.8f * s),
                           petal);
                }
                c.Fill(Shape::Circle(p, 1.4f * s), Hex(0xF5A623));
            });
            Scatter(w, h, 150 * s, 0.4f, seed + 3, [&](Vec2 p, float a, float) {
                const float r = (12 + 10 * a) * s;
                c.Fill(Shape::Ellipse(p + Vec2{3 * s, r * 0.55f}, {r * 1.1f, r * 0.45f}),
                       Hex(0x000000, 0.18f));
                // Three overlapping lobes form a bush. Each has its light centre shifted up and
                // left, in keeping with the shadow that falls to the right and below.
                for (const Vec2 o : {Vec2{-0.5f, 0.1f}, Vec2{0.45f, 0.15f}, Vec2{0, -0.35f}}) {
                    c.Fill(Shape::Circle(p + o * r, r * 0.62f),
                           Paint::Radial(p + o * r + Vec2{-r * 0.2f, -r * 0.3f}, r, Hex(0x7CC843),
                                         Hex(0x3F8A2C)));
                }
            });
            break;
        case Theme::Canyon:
            Scatter(w, h, 90 * s, 0.45f, seed + 1, [&](Vec2 p, float a, float b) {
                const float r = (8 + 14 * a) * s;
                const Shape rock =
                    Shape::Polygon({p + Vec2{-r, 0}, p + Vec2{-r * 0.5f, -r * 0.8f},
                                    p + Vec2{r * 0.4f, -r * 0.9f}, p + Vec2{r, -r * 0.1f},
                                    p + Vec2{r * 0.6f, r * 0.5f}, p + Vec2{-r * 0.6f, r * 0.5f}});
                c.Fill(rock.Moved({3 * s, 4 * s}), Hex(0x000000, 0.2f));
                c.FillOutlined(rock, Paint::Shaded(Mix(Hex(0xB07A45), Hex(0x8A5A32), b), 3 * s),
                               Hex(0x5A3A1E), 1.2f * s);
            });
            Scatter(w, h, 40 * s, 0.3f, seed + 2, [&](Vec2 p, float a, float) {
                c.Fill(Shape::Capsule(p, p + Vec2{(10 + 12 * a) * s, (a - 0.5f) * 6 * s}, 0.8f * s),
                       WithAlpha(g.detail, 0.6f));
            });
            Scatter(w, h, 110 * s, 0.3f, seed + 3, [&](Vec2 p, float a, float) {
                for (int k = 0; k < 6; ++k) {
                    // 1.047 radians is a sixth of a turn, so six twigs spread evenly from the
                    // root, turned as a whole by a.
                    const float ang = static_cast<float>(k) * 1.047f + a;
                    c.Fill(Shape::Capsule(p, p + Vec2{std::sin(ang), -std::cos(ang)} * (7 * s),
                                          0.9f * s),
                           Hex(0x8A6A3A));
                }
            });
            break;
        case Theme::Lava:
            Scatter(w, h, 120 * s, 0.6f, seed + 1, [&](Vec2 p, float a, float b) {
                Vec2 q = p;
                const float ang = a * 6.28f;
                Vec2 dir{std::cos(ang), std::sin(ang)};
                // A tiny circle gives the union something to start from. The five segments are
                // joined into one shape before filling, so that the translucent glows do not build
                // up where segments overlap.
                Shape crack = Shape::Circle(p, 0.1f);
                for (int k = 0; k < 5; ++k) {
                    const Vec2 next = q + dir * ((14 + 10 * b) * s);
                    crack = crack.Union(
                        Shape::Capsule(q, next, (1.6f - 0.2f * static_cast<float>(k)) * s));
                    q = next;
                    // Adds a sideways part of b - 0.5 to the heading. The same b applies at each
                    // step, so a crack bends steadily one way: b = 0.5 runs straight and b = 1
                    // turns about 32 degrees a step. The sum is no longer of unit length, so it is
                    // normalised again to keep the segments equally long.
                    dir =
                        Vec2{dir.x * 0.8f - dir.y * (b - 0.5f), dir.y * 0.8f + dir.x * (b - 0.5f)};
                    dir = dir / std::max(dir.Length(), 1e-3f);
                }
                // Painted from the widest, faintest glow inwards to the bright core; another order
                // would bury the core.
                c.Fill(crack.Grown(5 * s), Hex(0xFF5A1A, 0.18f));
                c.Fill(crack.Grown(1.2f * s), Hex(0xFF7A1A, 0.7f));
                c.Fill(crack, Hex(0xFFD27A));
            });
            Scatter(w, h, 70 * s, 0.5f, seed + 2, [&](Vec2 p, float a, float) {
                const float r = (6 + 10 * a) * s;
                const Shape rock = Shape::Ellipse(p, {r, r * 0.7f});
                c.Fill(rock.Moved({2 * s, 3 * s}), Hex(0x000000, 0.3f));
                c.FillOutlined(rock, Paint::Shaded(Hex(0x4A3E3B), 2.5f * s), Hex(0x161010),
                               1.0f * s);
            });
            Scatter(w, h, 34 * s, 0.25f, seed + 3, [&](Vec2 p, float a, float) {
                c.Fill(Shape::Circle(p, (1.0f + a) * s), Hex(0xFFB347, 0.8f));
            });
            break;
    }
}

// Multiplies the picture by a tint and darkens its edges.
void Grade(Image& image, const Color& tint, float vignette) {
    const float cx = static_cast<float>(image.Width()) * 0.5f;
    const float cy = static_cast<float>(image.Height()) * 0.5f;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // Offsets are scaled to run from about -1 to 1 on both axes, so the darkening follows
            // the picture's proportions as an ellipse.
            const float dx = (static_cast<float>(x) - cx) / cx;
            const float dy = (static_cast<float>(y) - cy) / cy;
            // Nothing darkens until the squared distance passes 0.35, about 0.59 of the way to an
            // edge. The middle of an edge (distance squared 1) gets 0.39 of the vignette and a
            // corner (2) gets 0.99, so with a vignette of 0.8 a corner keeps about a fifth of its
            // brightness.
            const float edge =
                std::clamp((dx * dx + dy * dy - 0.35f) * 0.6f, 0.0f, 1.0f) * vignette;
            Color& p = image.At(x, y);
            const float k = 1.0f - edge;
            p = {p.r * tint.r * k, p.g * tint.g * k, p.b * tint.b * k, p.a};
        }
    }
}

// The colour two neighbouring pages fade to where they meet.
Color SeamColour(const Ground& a, const Ground& b) {
    // Swapping a and b gives the same colour. The lower page's top and the upper page's bottom
    // therefore agree, although each page passes its own ground first.
    return Mix(Mix(a.light, a.dark, 0.5f), Mix(b.light, b.dark, 0.5f), 0.5f);
}

// Fades the top and bottom rows of a page to flat colours, so that pages laid end to end show
// no seam.
void BlendEdges(Image& image, const Color& bottom, const Color& top) {
    // A picture under ten rows tall has an empty band: the loop does not run and nothing is
    // divided by zero.
    const int band = image.Height() / 10;
    for (int y = 0; y < band; ++y) {
        // The outermost row has t = 1 and becomes exactly the flat colour. The smoothstep then
        // eases the fade out at both ends of the band, passing one half in its middle.
        const float t = 1.0f - static_cast<float>(y) / static_cast<float>(band);
        const float k = t * t * (3 - 2 * t);
        for (int x = 0; x < image.Width(); ++x) {
            Color& up = image.At(x, y);
            up = Mix(up, top, k);
            Color& down = image.At(x, image.Height() - 1 - y);
            down = Mix(down, bottom, k);
        }
    }
}

// The world road's rim and surface on the ground `g`.
struct PathColours {
    Color edge;
    Color fill;
};

PathColours PathOf(const Ground& g) {
    return {WithAlpha(Darker(g.dark, 0.25f), 0.45f), Mix(g.light, Hex(0xF2E2B8), 0.55f)};
}

// The road through `points` (page units of a page `pageHeight` tall, origin at the centre, y
// up), smoothed; points beyond the page's edges only shape the road where it leaves. Like the
// ground, its colours turn to ones shared with the neighbouring pages (on `below` and `above`)
// towards the page's bottom and top edges.
void Road(Image& image, const Ground& g, const std::vector<Vec2>& points, float pageHeight,
          const Ground& below, const Ground& above) {
    if (points.size() < 2) {
        return;
    }
    Canvas c(image, {0, 0}, 1.0f);
    const float w = static_cast<float>(image.Width());
    const float s = w / 1080.0f;
    // Turns y-up page units into y-down pixels. On a picture 540 wide with a page height of 2560,
    // s is 0.5 and the page's centre (0, 0) lands at (270, 640).
    const auto at = [&](Vec2 p) { return Vec2{(p.x + 540.0f) * s, (pageHeight * 0.5f - p.y) * s}; };
    const auto point = [&](int i) {
        // Clamping repeats the first and last points as the missing outer neighbours, so the curve
        // can start and end exactly on them.
        return points[static_cast<std::size_t>(
            std::clamp(i, 0, static_cast<int>(points.size()) - 1))];
    };
    std::vector<Vec2> line;
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
        const Vec2 p0 = point(i - 1);
        const Vec2 p1 = point(i);
        const Vec2 p2 = point(i + 1);
        const Vec2 p3 = point(i + 2);
        // Stops short of t = 1, since the next segment begins at that same point; only the last
        // point has to be added after the loop. Three points make 2 * 12 + 1 = 25 line points.
        for (int k = 0; k < 12; ++k) {
            const float t = static_cast<float>(k) / 12.0f;
            const float t2 = t * t;
            const float t3 = t2 * t;
            // Catmull-Rom through the slots.
            line.push_back(at((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                               (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                              0.5f));
        }
    }
    line.push_back(at(points.back()));
    const PathColours own = PathOf(g);
    const PathColours down = PathOf(below);
    const PathColours up = PathOf(above);
    const float height = static_cast<float>(image.Height());
    const float band = height / 10;
    // The colours at picture row `y`, as BlendEdges fades the ground.
    const auto colours = [&](float y) {
        PathColours out = own;
        const auto toward = [&out, &own](const PathColours& other, float t) {
            const float k = t * t * (3 - 2 * t);
            // At the edge itself each page goes only halfway to its neighbour's colour, so both
            // arrive at the same average where they meet.
            out.edge = Mix(own.edge, Mix(own.edge, other.edge, 0.5f), k);
            out.fill = Mix(own.fill, Mix(own.fill, other.fill, 0.5f), k);
        };
        if (y < band) {
            // The max holds t at 1 for stretches of road beyond the page. With a height of 1280
            // the band is 128 rows; at y = 64, t and k are both 0.5, so the colour is a quarter of
            // the way to the neighbour's.
            toward(up, 1.0f - std::max(y, 0.0f) / band);
        } else if (y > height - band) {
            toward(down, 1.0f - std::max(height - y, 0.0f) / band);
        }
        return out;
    };
    // The whole rim is laid before any surface. Drawing both segment by segment would put each new
    // rim across the surface just painted.
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float y = (line[i - 1].y + line[i].y) * 0.5f;
        c.Fill(Shape::Capsule(line[i - 1], line[i], 52 * s), colours(y).edge);
    }
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float y = (line[i - 1].y + line[i].y) * 0.5f;
        c.Fill(Shape::Capsule(line[i - 1], line[i], 42 * s), colours(y).fill);
    }
}

struct RoadLook {
    Color edge;  // the rim along both sides
    Color bed;   // the road's surface
    Color rut;   // wheel ruts and arrows
    // Pebbles, the patches at the corners and the gate posts.
    Color stone;
};

RoadLook RoadOf(int chapter) {
    RoadLook r;
    switch (ThemeOf(chapter)) {
        case Theme::Meadow:  // a dirt track through the grass
            r = {Hex(0x5E3F22), Hex(0xC9A36A), Hex(0xA27E4C), Hex(0xE6D3A8)};
            break;
        case Theme::Canyon:  // packed dark earth across the sand
            r = {Hex(0x4E3320), Hex(0x8E6644), Hex(0x6E4C30), Hex(0xB89A78)};
            break;
        case Theme::Lava:  // grey basalt slabs over the cinders, lit at the rim
            r = {Hex(0xE0641C), Hex(0x7A716C), Hex(0x5E5652), Hex(0x9C938E)};
            break;
    }
    return {Shifted(r.edge, chapter), Shifted(r.bed, chapter), Shifted(r.rut, chapter),
            Shifted(r.stone, chapter)};
}

// The road in canvas units (origin at the screen's centre, y up) on a picture of half size.
void Road(Image& image, const BattleRoad& road, const RoadLook& look, std::uint32_t seed) {
    // From here sizes are canvas units, 1080 to the picture's width, with the origin in the
    // middle. On a picture 540 wide a radius of 4 therefore covers two pixels.
    Canvas c(image,
             {static_cast<float>(image.Width()) * 0.5f, static_cast<float>(image.Height()) * 0.5f},
             static_cast<float>(image.Width()) / 1080.0f);
    const auto at = [](Vec2 p) { return Vec2{p.x, -p.y}; };  // canvas up is picture down
    const float half = BackgroundArt::kRoadHalfWidth;
    const std::size_t n = road.loop.size();
    // Needs at least one loop point, which Stage ensures by asking for two. The modulo below
    // closes the loop back to its first point, and one union for the whole road lets the
    // translucent shadow fall evenly across the joins.
    Shape body = Shape::Circle(at(road.loop[0]), half);
    for (std::size_t i = 0; i < n; ++i) {
        body = body.Union(Shape::Capsule(at(road.loop[i]), at(road.loop[(i + 1) % n]), half));
    }
    c.Fill(body.Grown(10).Moved({0, 6}), Hex(0x000000, 0.22f));  // the road lies a little low
    c.Fill(body.Grown(6), look.edge);
    c.Fill(body, look.bed);
    // Two wheel ruts a third of the way in from each side, and pebbles along the rim.
    for (const float side : {-0.45f, 0.45f}) {
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 a = road.loop[i];
            const Vec2 b = road.loop[(i + 1) % n];
            // The lower bound on the length turns a leg between two equal points into a zero
            // direction instead of a division by zero.
            const Vec2 dir = (b - a) / std::max(Vec2::Distance(a, b), 1e-3f);
            const Vec2 normal{-dir.y, dir.x};
            c.Fill(
                Shape::Capsule(at(a + normal * (side * half)), at(b + normal * (side * half)), 4),
                WithAlpha(look.rut, 0.55f));
        }
    }
    const Noise n2(seed + 17);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = road.loop[i];
        const Vec2 b = road.loop[(i + 1) % n];
        const float length = Vec2::Distance(a, b);
        const Vec2 dir = (b - a) / std::max(length, 1e-3f);
        const Vec2 normal{-dir.y, dir.x};
        // Pebbles begin and end 20 units from the corners. A leg of 200 gets them at 20, 66, 112
        // and 158, and a leg of 40 or less gets none.
        for (float d = 20; d < length - 20; d += 46) {
            // Hashed once per step, outside the loop over the sides, so pebbles face each other in
            // matching pairs across the road.
            const float jitter = n2.Hash(static_cast<int>(i), static_cast<int>(d)) - 0.5f;
            for (const float side : {-1.0f, 1.0f}) {
                const Vec2 p = a + dir * (d + jitter * 20) + normal * (side * (half - 4));
                c.Fill(Shape::Ellipse(at(p), {6 + 3 * jitter, 4}), WithAlpha(look.stone, 0.9f));
            }
        }
        // A chevron on every long leg, pointing the way the enemies walk.
        if (length > 200) {
            const Vec2 m = (a + b) * 0.5f;
            // The tip lies 16 units ahead of the leg's middle and the arms reach back to 8 behind
            // it, 20 to either side. Enemies are shown walking in the order of the loop's points,
            // so reversing that order flips the arrows.
            const Vec2 tip = m + dir * 16;
            const Shape chevron =
                Shape::Capsule(at(tip), at(m - dir * 8 + normal * 20), 5)
                    .Union(Shape::Capsule(at(tip), at(m - dir * 8 - normal * 20), 5));
            c.Fill(chevron, WithAlpha(look.rut, 0.85f));
        }
    }
    // Turn points: a round paved patch at every corner of the loop.
    for (const Vec2& p : road.loop) {
        // Painted after the ruts, so the patches cover the places where the ruts of two legs meet.
        c.Fill(Shape::Circle(at(p), 14), WithAlpha(look.stone, 0.75f));
        c.Fill(Shape::Circle(at(p), 14).Shell(2), WithAlpha(look.rut, 0.8f));
    }
    // The gate where enemies come out: a dark mouth between two posts across the road.
    const Vec2 toFirst = road.loop[0] - road.start;
    const Vec2 dir = toFirst / std::max(toFirst.Length(), 1e-3f);
    const Vec2 normal{-dir.y, dir.x};
    const Vec2 s = road.start - dir * 6;
    c.Fill(Shape::Ellipse(at(s), {34, 30}), Hex(0x000000, 0.25f));
    c.Fill(Shape::Ellipse(at(s), {26, 22}), Hex(0x1A1410, 0.85f));
    for (const float side : {-1.0f, 1.0f}) {
        const Vec2 post = s + normal * (side * (half + 4));
        c.FillOutlined(Shape::Box(at(post), {10, 10}, 3), Paint::Shaded(look.stone, 3),
                       Hex(0x2A1E14), 2.5f);
    }
}

}  // namespace

Image BackgroundArt::Stage(int chapter, int k, const BattleRoad& road) {
    Image image(kStageWidth, kStageHeight);
    const Ground g = GroundOf(chapter);
    // The seed leaves out k, so the pictures of one chapter share the same ground, details and
    // road and differ only in the grading. Mixing k in would make the scenery jump when the
    // picture changes.
    const auto seed = static_cast<std::uint32_t>(chapter * 101);
    PaintGround(image, g, seed, 0.5f);
    Decorate(image, ThemeOf(chapter), g, seed, 0.5f);
    // Road reads the first loop point without checking, so a loop that is too short is skipped
    // here.
    if (road.loop.size() >= 2) {
        Road(image, road, RoadOf(chapter), seed);
    }
    // The same place as the battle goes on: afternoon, then evening.
    const Color tints[3] = {Hex(0xFFFFFF), Hex(0xFFE6C4), Hex(0xC9A8C8)};
    const float vignettes[3] = {0.35f, 0.5f, 0.8f};
    // Values of k outside 1..3 fall to the nearest picture: 0 gives the first and 5 the third.
    const int i = std::clamp(k, 1, 3) - 1;
    // Graded last, so that the road takes on the evening light together with the ground.
    Grade(image, tints[i], vignettes[i]);
    return image;
}

Image BackgroundArt::WorldPage(int chapter, const std::vector<Vec2>& road, int belowChapter,
                               int aboveChapter) {
    Image image(kPageWidth, kPageHeight);
    const Ground g = GroundOf(chapter);
    const auto seed = static_cast<std::uint32_t>(chapter * 977 + 5);
    PaintGround(image, g, seed, 0.5f);
    Decorate(image, ThemeOf(chapter), g, seed, 0.5f);
    // No vignette: the page edges meet the next pages, and both sides fade to one colour.
    BlendEdges(image, SeamColour(g, GroundOf(belowChapter)), SeamColour(g, GroundOf(aboveChapter)));
    // Drawn after BlendEdges, which would otherwise fade the road into the flat seam colour; Road
    // blends its own colours over the same tenth of the page.
    Road(image, g, road, 2560.0f, GroundOf(belowChapter), GroundOf(aboveChapter));
    return image;
}

std::vector<Vec2> BackgroundArt::BaseRoad() {
    // The first point lies 20 units below the page's bottom edge, so the road runs off the page
    // instead of ending on it.
    return {{0, -kEndPageHeight * 0.5f - 20}, {0, 300}, {0, 700}};
}

Image BackgroundArt::BasePage(const std::vector<Vec2>& road) {
    Image image(kEndPageWidth, kEndPageHeight);
    const Ground g = GroundOf(1);
    PaintGround(image, g, 4242, 1.0f);
    // The same grass as the first stage page above it (drawn at full size, not half).
    Decorate(image, ThemeOf(1), g, 4242, 1.0f);
    // SeamColour(g, g) is simply the midpoint of chapter 1's light and dark. The page above
    // matches it only if WorldPage was given 1 as its belowChapter.
    BlendEdges(image, Mix(g.light, g.dark, 0.5f), SeamColour(g, g));
    Road(image, g, road, kEndPageHeight, g, g);
    Canvas c(image, {0, 0}, 1.0f);
    const float w = kEndPageWidth;
    const float h = kEndPageHeight;
    const Color line = Hex(0x2A2F36);
    // Concrete apron with a landing pad.
    const Shape apron = Shape::Box({w * 0.5f, h * 0.62f}, {w * 0.4f, h * 0.22f}, 40);
    c.Fill(apron.Moved({10, 14}), Hex(0x000000, 0.2f));
    c.FillOutlined(apron, Paint::Vertical(Hex(0xB8BEC4), Hex(0x9BA2A9)), line, 4);
    // The joints reach 0.21 of the height to either side against the apron's 0.22, which keeps
    // them off its outline.
    for (float x = w * 0.16f; x < w * 0.86f; x += 120) {
        c.Fill(Shape::Box({x, h * 0.62f}, {1.5f, h * 0.21f}), Hex(0x8A9097, 0.6f));
    }
    const Vec2 pad{w * 0.5f, h * 0.66f};
    c.Fill(Shape::Circle(pad, 150), Hex(0x5F666E));
    c.Fill(Shape::Circle(pad, 138).Shell(6), Hex(0xF2C744));
    // The crossbar's half width equals the uprights' offset of 45, so it ends at their centres and
    // the union leaves no gap.
    const Shape letterH = Shape::Box(pad + Vec2{-45, 0}, {14, 70})
                              .Union(Shape::Box(pad + Vec2{45, 0}, {14, 70}))
                              .Union(Shape::Box(pad, {45, 12}));
    c.Fill(letterH, Hex(0xF2F2F2));
    // Hangars with rounded roofs and doors.
    for (const float x : {w * 0.22f, w * 0.78f}) {
        const Vec2 at{x, h * 0.36f};
        const Shape roof = Shape::Box(at, {150, 110}, 30);
        c.Fill(roof.Moved({12, 16}), Hex(0x000000, 0.25f));
        c.FillOutlined(
            roof,
            Paint::Linear(at + Vec2{-150, 0}, at + Vec2{150, 0}, Hex(0x7C8C6A), Hex(0x54623F)),
            line, 4);
        // Seven ribs, from -120 to 120, stay inside the roof's half width of 150; their half
        // height of 104 stops short of its 110.
        for (float dx = -120; dx <= 120; dx += 40) {
            c.Fill(Shape::Box(at + Vec2{dx, 0}, {2, 104}), Hex(0x3E4A2E, 0.6f));
        }
        c.FillOutlined(Shape::Box(at + Vec2{0, 110}, {90, 14}, 4), Hex(0x3A3F45), line, 3);
    }
    // Sandbags along the edge of the base, and a flag.
    for (float x = 80; x < w - 60; x += 64) {
        // Bags are 60 pixels wide at a step of 64, leaving a gap of 4 before outlines.
        c.FillOutlined(Shape::Box({x, h * 0.9f}, {30, 16}, 12), Paint::Shaded(Hex(0xC9B27C), 5),
                       Hex(0x6B5A34), 3);
    }
    const Vec2 pole{w * 0.5f, h * 0.22f};
    c.Fill(Shape::Ellipse(pole + Vec2{20, 150}, {40, 10}), Hex(0x000000, 0.25f));
    c.FillOutlined(Shape::Box(pole + Vec2{0, 60}, {5, 90}), Hex(0xCFD8DC), line, 3);
    c.FillOutlined(Shape::Polygon({pole + Vec2{5, -30}, pole + Vec2{110, -10}, pole + Vec2{5, 20}}),
                   Paint::Shaded(Hex(0x2F8CE0), 6), line, 3);
    c.Fill(Shape::Star(pole + Vec2{40, -5}, 14, 6, 5), Hex(0xFFFFFF));
    return image;  // no vignette: its top edge meets the first stage page
}

Image BackgroundArt::SkyPage(int belowChapter) {
    Image image(kEndPageWidth, kEndPageHeight);
    const Color top = Hex(0x3D7BD9);
    const Color bottom = Hex(0xBDE6FF);
    for (int y = 0; y < image.Height(); ++y) {
        const Color row = Premultiply(
            Mix(top, bottom, static_cast<float>(y) / static_cast<float>(image.Height())));
        for (int x = 0; x < image.Width(); ++x) {
            image.At(x, y) = row;
        }
    }
    Canvas c(image, {0, 0}, 1.0f);
    const Noise n(31337);
    // Clouds are spaced evenly downwards from row 200 and vary only in their place across and
    // their size. The second hash argument differs for each use, up to 10 for the birds below, so
    // the values do not repeat one another.
    for (int i = 0; i < 9; ++i) {
        const Vec2 at{static_cast<float>(kEndPageWidth) * n.Hash(i, 1),
                      200.0f + 1500.0f * static_cast<float>(i) / 9.0f};
        const float r = 50 + 50 * n.Hash(i, 2);
        Shape cloud = Shape::Ellipse(at, {r * 2.2f, r * 0.6f});
        // Four puffs from 1.2 r left to 1.2 r right, raised by 0.35 r, give the flat ellipse a
        // lumpy top.
        for (int k = 0; k < 4; ++k) {
            cloud = cloud.Union(
                Shape::Circle(at + Vec2{(static_cast<float>(k) - 1.5f) * r * 0.8f, -r * 0.35f},
                              r * (0.55f + 0.2f * n.Hash(i, k + 3))));
        }
        c.Fill(cloud.Moved({0, 14}), Hex(0x7FA7D8, 0.35f));
        c.Fill(cloud, Paint::Vertical(Hex(0xFFFFFF, 0.95f), Hex(0xE2EEFA, 0.95f)));
    }
    for (int i = 0; i < 5; ++i) {
        const Vec2 at{200.0f + 700.0f * n.Hash(i, 9), 300.0f + 900.0f * n.Hash(i, 10)};
        c.Fill(Shape::Capsule(at, at + Vec2{-16, -8}, 2.5f)
                   .Union(Shape::Capsule(at, at + Vec2{16, -8}, 2.5f)),
               Hex(0x2A3A5A));
    }
    // Its bottom edge meets the last chapter's page, which fades to this colour.
    const Ground g = GroundOf(belowChapter);
    // The clouds start well below the first row, so the corner still holds the gradient's top
    // colour and the upper fade stays sky. BlendEdges refers to that pixel while writing it, but
    // mixes it only with itself. For the bottom to match, the last chapter's page must be built
    // with its own chapter as aboveChapter.
    BlendEdges(image, SeamColour(g, g), image.At(0, 0));
    return image;
}

}  // namespace assetgen
