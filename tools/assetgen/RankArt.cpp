// Merge level frames and marks.
#include "RankArt.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "ImageOps.h"
#include "Palette.h"
#include "Shape.h"

namespace assetgen {
namespace {

// Draws two square pictures for a merge level: Frame, which adds layers as the level rises, and
// Marks, a centred row of chevrons or stars near the lower edge. Both paint back to front, since
// later fills cover earlier ones. MetalOf ties the stars' colour to the frame's, and one ink
// colour outlines both pictures.
constexpr float kCentre = RankArt::kSize * 0.5f;
const Color kInk = Hex(0x1A1208);

// The metal of the frame: steel, then bronze, silver and gold for the top three levels.
Color MetalOf(int level) {
    switch (level) {
        case 5:
            return Hex(0xC8823C);
        case 6:
            return Hex(0xD8E0EA);
        case 7:
            return Hex(0xFFD23A);
        default:
            return Hex(0xB8C4D2);
    }
}

// A V-shaped band 6 pixels thick: the upper edge runs through `tip`, and the lower edge is the
// same line moved 6 down. y grows downwards, so the arms rise from the tip.
Shape Chevron(Vec2 tip, float width, float height) {
    return Shape::Polygon({tip + Vec2{-width, -height}, tip, tip + Vec2{width, -height},
                           tip + Vec2{width, -height + 6}, tip + Vec2{0, 6},
                           tip + Vec2{-width, -height + 6}});
}

}  // namespace

std::string RankArt::FrameName(int level) {
    return "tank_rank_frame_" + std::to_string(level);
}

std::string RankArt::MarksName(int level) {
    return "tank_rank_marks_" + std::to_string(level);
}

Image RankArt::Frame(int level) {
    Image image(kSize, kSize);
    if (level <= 1) {
        return image;
    }
    Canvas c(image);
    const Vec2 centre{kCentre, kCentre + 6};
    const Color metal = MetalOf(level);
    // Every level from 2 stands on a dark ground disc.
    c.Fill(Shape::Ellipse(centre, {60, 52}), Hex(0x000000, 0.35f));
    // The wide ink ring must come first: the metal ring over it is 1.5 narrower on each side,
    // which leaves a dark line along both of its edges.
    c.Fill(Shape::Ellipse(centre, {62, 54}).Shell(4.0f), kInk);
    c.Fill(Shape::Ellipse(centre, {62, 54}).Shell(2.5f), Lighter(metal, 0.3f));
    if (level >= 4) {  // corner brackets
        for (const float sx : {-1.0f, 1.0f}) {
            for (const float sy : {-1.0f, 1.0f}) {
                const Vec2 corner = centre + Vec2{sx * 62, sy * 56};
                c.FillOutlined(Shape::Capsule(corner, corner + Vec2{-sx * 20, 0}, 3.5f)
                                   .Union(Shape::Capsule(corner, corner + Vec2{0, -sy * 20}, 3.5f)),
                               metal, kInk, 1.5f);
            }
        }
    }
    if (level >= 5) {  // a toothed crown of metal round the disc: 6, 8 or 10 points
        const int points = 6 + 2 * (level - 5);
        // The star's valleys lie at radius 60 and the hole has radius 57, so the metal is still 3
        // wide at its thinnest.
        const Shape crown = Shape::Star(centre, 70, 60, points).Subtract(Shape::Circle(centre, 57));
        c.FillOutlined(crown, Paint::Shaded(metal, 2), kInk, 1.5f);
    }
    return image;
}

Image RankArt::Marks(int level) {
    Image image(kSize, kSize);
    if (level <= 1) {
        return image;
    }
    Canvas c(image);
    const int count = level <= 4 ? level - 1 : level - 4;
    const float spacing = 26;
    const float y = kSize - 14;  // along the tank's lower edge
    for (int i = 0; i < count; ++i) {
        // Centres the row: three marks stand at 46, 72 and 98, a single one at 72.
        const float x =
            kCentre + (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing;
        if (level <= 4) {
            c.FillOutlined(Chevron({x, y - 6}, 11, 12), Hex(0xFFE14D), kInk, 2.0f);
        } else {
            c.FillOutlined(Shape::Star({x, y - 4}, 13, 5.6f, 5), Paint::Shaded(MetalOf(level), 2),
                           kInk, 2.0f);
        }
    }
    // Comes after the loop so that one call covers the whole row.
    AddShadow(image, Hex(0x000000, 0.35f), {1, 2}, 2);
    return image;
}

}  // namespace assetgen
