// Interface pictures: bold shapes with a dark rim and a glossy face, so they read at a glance
// on a small screen. Icons are 96 pixels, buttons 160.
#include "UiArt.h"

#include <cmath>
#include <vector>

#include "Canvas.h"
#include "ImageOps.h"
#include "Palette.h"
#include "Shape.h"
#include "TankArt.h"

namespace assetgen {
namespace {

// The common rim colour. Bold is fixed to it; a shape that wants a tinted rim calls FillOutlined
// itself with its own colour.
const Color kLine = Hex(0x1F2430);
const Color kWhite = Hex(0xFFFFFF);
const Color kGold = Hex(0xF6C344);

// A picture with a canvas whose origin is the middle, one unit per pixel, so shapes can be written
// symmetrically about zero. The image must stay declared before the canvas: members are built in
// declaration order, and the canvas is built on the image. The drawing functions return a copy of
// the image member and let the sheet go.
struct Sheet {
    Image image;
    Canvas canvas;
    Sheet(int w, int h) : image(w, h), canvas(image, {w * 0.5f, h * 0.5f}, 1.0f) {}
};

// A raised face: a darker lip below it, a dark rim, a glossy top.
void Raised(Canvas& c, const Shape& face, const Color& color, float lip, float rim = 3.0f) {
    // Painted back to front: the lip's rim, the lip, the face's rim, the face. The third fill
    // covers the upper part of the lip and leaves a dark line between face and lip. The whole
    // reaches lip + rim below the face but only rim above it.
    c.Fill(face.Moved({0, lip}).Grown(rim), kLine);
    c.Fill(face.Moved({0, lip}), Darker(color, 0.35f));
    c.Fill(face.Grown(rim), kLine);
    c.Fill(face, Paint::Glossy(color, 7.0f));
}

void Bold(Canvas& c, const Shape& shape, const Paint& paint, float rim = 3.0f) {
    c.FillOutlined(shape, paint, kLine, rim);
}

Image Button(const Color& color, bool circle) {
    Sheet s(160, 160);
    // The face sits 4 up, half the lip of 8, so the button is centred as a whole. For the circle
    // the top is -4 - 70 - 3 = -77 and the bottom -4 + 70 + 8 + 3 = 77, inside the 80 available.
    const Shape face = circle ? Shape::Circle({0, -4}, 70) : Shape::Box({0, -4}, {70, 68}, 30);
    Raised(s.canvas, face, color, 8.0f);
    return s.image;
}

// A square with knobs on the right and top and sockets on the left and bottom. The knobs stick out
// 1.45 * knob past the square: with half 26 the knob is 8.84 and the right one ends near 38.8.
// Leave room for that and the rim when changing half; on a 96 pixel sheet only 48 units are there.
Shape Puzzle(float half) {
    const float knob = half * 0.34f;
    return Shape::Box({0, 0}, {half, half}, half * 0.18f)
        .Union(Shape::Circle({half + knob * 0.45f, 0}, knob))
        .Union(Shape::Circle({0, -half - knob * 0.45f}, knob))
        .Subtract(Shape::Circle({-half - knob * 0.1f, 0}, knob * 0.95f))
        .Subtract(Shape::Circle({0, half + knob * 0.1f}, knob * 0.95f));
}

Shape QuestionMark(Vec2 at, float size) {
    // The offsets below are written for size 30, where k is 1. Size 34 gives k of about 1.13, and
    // the dot then ends 16.6 * k, about 19 units, below the given point.
    const float k = size / 30.0f;
    const Shape hook =
        Shape::Circle(at + Vec2{0, -8 * k}, 9 * k)
            .Shell(3.2f * k)
            .Intersect(Shape::Box(at + Vec2{0, -10 * k}, {14 * k, 10 * k})
                           .Union(Shape::Box(at + Vec2{6 * k, -4 * k}, {8 * k, 6 * k})));
    return hook.Union(Shape::Capsule(at + Vec2{3 * k, 1 * k}, at + Vec2{0, 6 * k}, 3.2f * k))
        .Union(Shape::Circle(at + Vec2{0, 13 * k}, 3.6f * k));
}

Shape Gear(Vec2 at, float r) {
    Shape g = Shape::Circle(at, r * 0.78f);
    for (int i = 0; i < 8; ++i) {
        // One tooth is built at the top and turned about the gear's centre in steps of 45 degrees.
        // It spans 0.62 r to 1.02 r while the disc ends at 0.78 r, so its foot is sunk in the disc
        // and no gap can open. With r 40 the tips reach 40.8.
        g = g.Union(Shape::Box(at + Vec2{0, -r * 0.82f}, {r * 0.16f, r * 0.2f}, r * 0.05f)
                        .Rotated(45.0f * static_cast<float>(i), at));
    }
    // The hole is cut after all the teeth are joined, so it goes through the finished shape.
    return g.Subtract(Shape::Circle(at, r * 0.3f));
}

// The points must differ, since the direction is divided by their distance. The tip lies exactly
// on the end point, but the shaft's round end goes half a width behind the start. From {0, 32} to
// {0, -34} with width 18 the neck is at y -34 + 28.8 = -5.2, the head is 43.2 wide and the tail
// ends at y 41.
Shape Arrow(Vec2 from, Vec2 to, float width) {
    const Vec2 d = to - from;
    const float len = d.Length();
    const Vec2 u = d / len;
    const Vec2 n{-u.y, u.x};
    // The head takes 1.6 widths of the length. A shorter arrow would put the neck behind the start
    // point.
    const Vec2 neck = to - u * (width * 1.6f);
    return Shape::Capsule(from, neck, width * 0.5f)
        .Union(Shape::Polygon({to, neck + n * width * 1.2f, neck - n * width * 1.2f}));
}

// Draws one 96 pixel icon, picked by exact name. Within each branch later fills cover earlier
// ones, so their order is part of the drawing. Coordinates run from -48 to 48 with y growing
// downwards, and the rim has to fit in as well.
Image Icon(std::string_view name) {
    Sheet s(96, 96);
    Canvas& c = s.canvas;
    if (name == "common_icon_gold") {
        Bold(c, Shape::Circle({0, 0}, 38),
             Paint::Radial({-12, -14}, 56, Hex(0xFFE68A), Hex(0xE0A21F)), 3.5f);
        c.Fill(Shape::Circle({0, 0}, 29).Shell(2.2f), Hex(0xC98A12));
        Bold(c, Shape::Star({0, 1}, 17, 7.5f, 5), Paint::Shaded(Hex(0xFFD75E), 3), 1.5f);
        // Turning the highlight about its own centre tilts it without moving it; the other tilted
        // ellipses here do the same.
        c.Fill(Shape::Ellipse({-16, -20}, {9, 5}).Rotated(-35, {-16, -20}),
               WithAlpha(kWhite, 0.6f));
    } else if (name == "common_icon_gem") {
        const Shape gem = Shape::Polygon({{-24, -20}, {24, -20}, {36, -4}, {0, 36}, {-36, -4}});
        Bold(c, gem, Hex(0xE53950), 3.5f);
        // The facets share their corner points, so they meet without gaps. The two upper corner
        // triangles get no fill of their own and show the base colour of the gem. The left and
        // right facets list their points in opposite directions, so Polygon has to accept both.
        c.Fill(Shape::Polygon({{-24, -20}, {24, -20}, {14, -4}, {-14, -4}}), Hex(0xFF8A9B));
        c.Fill(Shape::Polygon({{-36, -4}, {-14, -4}, {0, 36}}), Hex(0xC2183A));
        c.Fill(Shape::Polygon({{36, -4}, {14, -4}, {0, 36}}), Hex(0xD9274A));
        c.Fill(Shape::Polygon({{-14, -4}, {14, -4}, {0, 36}}), Hex(0xF0506A));
        c.Fill(Shape::Polygon({{-18, -17}, {-6, -17}, {-12, -8}}), WithAlpha(kWhite, 0.8f));
    } else if (name == "common_icon_oil") {
        // The triangle's lower corners lie on the circle: from {0, 10} to {22.5, -3} is almost
        // exactly 26. Its sides leave the circle nearly along the tangent, so the drop has no
        // visible kink. Move both parts together.
        const Shape drop =
            Shape::Circle({0, 10}, 26).Union(Shape::Polygon({{-22.5f, -3}, {22.5f, -3}, {0, -40}}));
        Bold(c, drop, Paint::Radial({-8, 4}, 40, Hex(0xFFC54A), Hex(0xD9731A)), 3.5f);
        c.Fill(Shape::Ellipse({-9, 6}, {5, 10}).Rotated(20, {-9, 6}), WithAlpha(kWhite, 0.7f));
    } else if (name == "common_icon_piece") {
        Bold(c, Puzzle(26), Paint::Shaded(Hex(0x9C6ADE), 5), 3.5f);
        c.FillOutlined(QuestionMark({0, 0}, 34), kWhite, Hex(0x4A2A80), 2.0f);
    } else if (name == "common_icon_air") {
        Bold(c, Shape::Circle({0, 0}, 40), Paint::Vertical(Hex(0x7FD3FF), Hex(0x2E86DE)), 3.5f);
        Shape wing = Shape::Ellipse({4, -6}, {22, 9}).Rotated(-25, {4, -6});
        // The feathers are joined before they are painted, so one rim runs round the whole wing
        // instead of through it.
        wing = wing.Union(Shape::Ellipse({6, 4}, {18, 7}).Rotated(-15, {6, 4}))
                   .Union(Shape::Ellipse({8, 13}, {13, 5.5f}).Rotated(-5, {8, 13}))
                   .Union(Shape::Circle({-16, 8}, 8));
        Bold(c, wing, Paint::Shaded(kWhite, 3), 2.0f);
    } else if (name == "common_icon_ground") {
        Bold(c, Shape::Circle({0, 0}, 40), Paint::Vertical(Hex(0xC6A36B), Hex(0x8A6136)), 3.5f);
        const Color pad = Hex(0x3E2A1A);
        c.Fill(Shape::Ellipse({0, 10}, {14, 12}), pad);
        for (const Vec2 toe : {Vec2{-15, -8}, Vec2{-6, -17}, Vec2{6, -17}, Vec2{15, -8}}) {
            c.Fill(Shape::Ellipse(toe, {5.5f, 7}), pad);
        }
    } else if (name == "common_icon_lock") {
        // The shackle is painted twice, first grown by 2.5 in the rim colour, then at its own
        // size. Growing after the cut puts a rim round the cut ends too. The cut is at y -6 and
        // the body, drawn next, starts at y -10, so it hides the ends.
        c.Fill(Shape::Box({0, -14}, {17, 20}, 16)
                   .Shell(4.5f)
                   .Intersect(Shape::Box({0, -22}, {30, 16}))
                   .Grown(2.5f),
               kLine);
        c.Fill(Shape::Box({0, -14}, {17, 20}, 16)
                   .Shell(4.5f)
                   .Intersect(Shape::Box({0, -22}, {30, 16})),
               Hex(0xB0BEC5));
        Bold(c, Shape::Box({0, 12}, {28, 22}, 6), Paint::Shaded(kGold, 5), 3.0f);
        c.Fill(Shape::Circle({0, 8}, 5).Union(Shape::Box({0, 16}, {2.5f, 7})), Hex(0x6B4A12));
    } else if (name == "common_icon_close") {
        Bold(c, Shape::Circle({0, 0}, 38), Paint::Glossy(Hex(0xE04848), 6), 3.5f);
        const Shape x =
            Shape::Capsule({-14, -14}, {14, 14}, 6).Union(Shape::Capsule({-14, 14}, {14, -14}, 6));
        c.FillOutlined(x, kWhite, Hex(0x8A1E1E), 1.5f);
    } else if (name == "common_icon_setting") {
        Bold(c, Gear({0, 0}, 40), Paint::Shaded(Hex(0xB0BEC5), 5), 3.0f);
    } else if (name == "common_icon_guide") {
        Bold(c, Shape::Circle({0, 0}, 38), Paint::Glossy(Hex(0x3F8EE8), 6), 3.5f);
        c.FillOutlined(QuestionMark({0, -1}, 46), kWhite, Hex(0x1A4A8A), 2.0f);
    } else if (name == "common_icon_gift") {
        Bold(c, Shape::Box({0, 12}, {30, 24}, 4), Paint::Shaded(Hex(0xE53950), 5), 3.0f);
        Bold(c, Shape::Box({0, -12}, {34, 9}, 3), Paint::Shaded(Hex(0xF0506A), 4), 3.0f);
        // Runs from y -27 to 39, over both lid and box, so it has to follow them. The round knot
        // comes last and covers the inner ends of the bow.
        c.Fill(Shape::Box({0, 6}, {6, 33}), kGold);
        for (const float side : {-1.0f, 1.0f}) {
            Bold(c, Shape::Ellipse({side * 12, -28}, {12, 7}).Rotated(side * 25, {side * 12, -28}),
                 Paint::Shaded(kGold, 3), 2.5f);
        }
        c.Fill(Shape::Circle({0, -23}, 6), Hex(0xD9A521));
    } else if (name == "common_icon_leaderboard") {
        Bold(c, Shape::Box({0, 32}, {20, 6}, 2), Paint::Shaded(Hex(0x8D6E63), 3), 3.0f);
        Bold(c, Shape::Box({0, 20}, {6, 8}), Paint::Shaded(kGold, 3), 2.5f);
        // The box gives the flat top and straight sides, the circle the round bottom: both end at
        // y 8. The handles are whole rings centred on the cup's sides, and drawing the cup after
        // them hides their inner halves.
        const Shape cup = Shape::Box({0, -14}, {26, 22}, 4).Intersect(Shape::Circle({0, -26}, 34));
        const Shape handles =
            Shape::Circle({-26, -16}, 10).Shell(3).Union(Shape::Circle({26, -16}, 10).Shell(3));
        Bold(c, handles, kGold, 2.5f);
        Bold(c, cup, Paint::Shaded(kGold, 6), 3.0f);
        c.Fill(Shape::Star({0, -14}, 10, 4.5f, 5), Hex(0xFFF3C4));
    } else if (name == "common_icon_shop") {
        // Made like the lock's shackle: a grown dark copy, then the handle itself, with the cut
        // ends at y -10 hidden by the bag, whose top edge is higher.
        c.Fill(Shape::Circle({0, -14}, 14)
                   .Shell(3.5f)
                   .Intersect(Shape::Box({0, -22}, {20, 12}))
                   .Grown(2.5f),
               kLine);
        c.Fill(Shape::Circle({0, -14}, 14).Shell(3.5f).Intersect(Shape::Box({0, -22}, {20, 12})),
               Hex(0x8D6E63));
        Bold(c, Shape::Polygon({{-30, -12}, {30, -12}, {34, 36}, {-34, 36}}).Grown(2),
             Paint::Shaded(Hex(0xF5A623), 5), 3.0f);
        c.Fill(Shape::Box({0, 10}, {30, 3}), Hex(0xFFFFFF, 0.6f));
    } else if (name == "common_icon_inven") {
        Bold(c, Shape::Box({0, 10}, {36, 24}, 5), Paint::Shaded(Hex(0xA0693A), 5), 3.0f);
        Bold(c, Shape::Box({0, -16}, {36, 12}, 10).Intersect(Shape::Box({0, -14}, {38, 12})),
             Paint::Shaded(Hex(0xB97A45), 4), 3.0f);
        c.Fill(Shape::Box({0, -4}, {36, 3}), kGold);
        Bold(c, Shape::Box({0, -2}, {7, 9}, 2), Paint::Shaded(kGold, 3), 2.0f);
    } else if (name == "common_icon_world") {
        const Shape globe = Shape::Circle({0, 0}, 38);
        Bold(c, globe, Paint::Radial({-12, -12}, 56, Hex(0x7FD3FF), Hex(0x1F6FC2)), 3.5f);
        const Color land = Hex(0x66BB45);
        // Clipping to the globe keeps the land off the rim, wherever the ellipses are moved.
        c.Fill(Shape::Ellipse({-12, -12}, {14, 10})
                   .Union(Shape::Ellipse({-4, 6}, {9, 12}))
                   .Intersect(globe),
               land);
        c.Fill(Shape::Ellipse({20, 8}, {10, 16})
                   .Union(Shape::Ellipse({14, -22}, {8, 5}))
                   .Intersect(globe),
               land);
    } else if (name == "common_icon_music") {
        const Shape note =
            Shape::Ellipse({-16, 22}, {10, 8})
                .Rotated(-20, {-16, 22})
                .Union(Shape::Ellipse({18, 16}, {10, 8}).Rotated(-20, {18, 16}))
                .Union(Shape::Box({-8, -6}, {3, 28}))
                .Union(Shape::Box({26, -12}, {3, 28}))
                .Union(Shape::Polygon({{-11, -34}, {29, -44}, {29, -32}, {-11, -22}}));
        Bold(c, note, Paint::Shaded(Hex(0xFFFFFF), 3), 3.0f);
    } else if (name == "common_icon_sound") {
        const Shape speaker =
            Shape::Polygon({{-34, -12}, {-20, -12}, {0, -30}, {0, 30}, {-20, 12}, {-34, 12}});
        Bold(c, speaker, Paint::Shaded(Hex(0xFFFFFF), 3), 3.0f);
        for (const float r : {16.0f, 28.0f}) {
            // The box covers x 2 to 46 and the rings are centred on x 2, so just their right
            // halves stay, as waves leaving the speaker.
            c.FillOutlined(
                Shape::Circle({2, 0}, r).Shell(3).Intersect(Shape::Box({24, 0}, {22, 30})), kWhite,
                kLine, 2.5f);
        }
    } else if (name == "common_icon_pause" || name == "common_icon_play") {
        Bold(c, Shape::Circle({0, 0}, 38), Paint::Glossy(Hex(0x3F8EE8), 6), 3.5f);
        const Shape mark =
            name == "common_icon_pause"
                ? Shape::Box({-10, 0}, {6, 18}, 2).Union(Shape::Box({10, 0}, {6, 18}, 2))
                : Shape::Polygon({{-10, -20}, {20, 0}, {-10, 20}}).Grown(2);
        c.FillOutlined(mark, kWhite, Hex(0x1A4A8A), 1.5f);
    } else if (name == "common_icon_ad") {
        Bold(c, Shape::Box({0, -2}, {38, 28}, 8), Paint::Shaded(Hex(0x455A64), 5), 3.0f);
        c.Fill(Shape::Box({0, -2}, {31, 21}, 5), Paint::Vertical(Hex(0x7FD3FF), Hex(0x2E86DE)));
        c.FillOutlined(Shape::Polygon({{-8, -14}, {14, -2}, {-8, 10}}).Grown(1.5f), kWhite, kLine,
                       1.5f);
        c.Fill(Shape::Box({0, 32}, {14, 3}, 1.5f), kLine);
    } else if (name == "common_icon_refund") {
        // The box cuts the upper right part out of the ring, and the arrowhead below is placed in
        // that gap. Change them together.
        const Shape arc =
            Shape::Circle({0, 0}, 26).Shell(5.5f).Subtract(Shape::Box({20, -20}, {14, 14}));
        Bold(c, arc, Paint::Shaded(Hex(0x4CBB4A), 3), 3.0f);
        Bold(c, Shape::Polygon({{14, -34}, {32, -22}, {12, -10}}), Paint::Shaded(Hex(0x4CBB4A), 3),
             3.0f);
        Bold(c, Shape::Circle({0, 2}, 12), Paint::Shaded(kGold, 3), 2.0f);
    } else if (name == "common_icon_random") {
        Bold(c, Shape::Box({0, 0}, {32, 32}, 10), Paint::Shaded(Hex(0xFFFFFF), 5), 3.5f);
        for (const Vec2 pip :
             {Vec2{-14, -14}, Vec2{14, -14}, Vec2{0, 0}, Vec2{-14, 14}, Vec2{14, 14}}) {
            c.Fill(Shape::Circle(pip, 5.5f), Hex(0xE53950));
        }
    } else if (name == "common_icon_upgrade") {
        c.FillOutlined(Arrow({0, 32}, {0, -34}, 18), Paint::Shaded(Hex(0x5FD35B), 5), kLine, 3.0f);
    } else if (name == "common_icon_check") {
        const Shape tick =
            Shape::Capsule({-24, 2}, {-8, 20}, 7).Union(Shape::Capsule({-8, 20}, {26, -20}, 7));
        c.FillOutlined(tick, Paint::Shaded(Hex(0x5FD35B), 4), kLine, 3.0f);
    } else if (name == "common_icon_exp") {
        Bold(c, Shape::Star({0, 3}, 40, 18, 5), Paint::Shaded(Hex(0x4FC3F7), 6), 3.5f);
        c.Fill(Shape::Star({0, 3}, 16, 7, 5), Hex(0xE1F5FE));
    } else if (name == "common_icon_clock") {
        Bold(c, Shape::Circle({0, 0}, 38), Paint::Shaded(Hex(0xFFFFFF), 5), 3.5f);
        c.Fill(Shape::Circle({0, 0}, 31).Shell(1.5f), Hex(0x90A4AE));
        c.Fill(Shape::Capsule({0, 0}, {0, -22}, 3.2f).Union(Shape::Capsule({0, 0}, {15, 6}, 3.2f)),
               kLine);
        // The hub comes after the hands to cover the point where they meet.
        c.Fill(Shape::Circle({0, 0}, 4.5f), Hex(0xE53950));
    } else if (name == "common_icon_back") {
        c.FillOutlined(Arrow({30, 0}, {-32, 0}, 18), Paint::Shaded(Hex(0xFFFFFF), 4), kLine, 3.0f);
    } else {
        // An unknown name gets a default Image, not the blank 96 pixel sheet made above.
        return {};
    }
    return s.image;
}

// Three nested rounded boxes: rim, border and face. For 360 x 480 with radius 40 the half sizes
// are 176 x 236, 172 x 232 and 162 x 222, with radii 40, 36 and 28. The radius should be at least
// 12 and both sides more than 36, or the innermost box gets a negative radius or no size.
Image Panel(int w, int h, const Color& face, const Color& border, float radius, float alpha) {
    Sheet s(w, h);
    const float hw = static_cast<float>(w) * 0.5f - 4;
    const float hh = static_cast<float>(h) * 0.5f - 4;
    s.canvas.Fill(Shape::Box({0, 0}, {hw, hh}, radius), WithAlpha(kLine, alpha));
    s.canvas.Fill(Shape::Box({0, 0}, {hw - 4, hh - 4}, radius - 4), WithAlpha(border, alpha));
    // Lying 2 lower than the border, the face leaves 12 of it visible above and 8 below.
    s.canvas.Fill(Shape::Box({0, 2}, {hw - 14, hh - 14}, radius - 12),
                  Paint::Vertical(WithAlpha(Lighter(face, 0.08f), alpha),
                                  WithAlpha(Darker(face, 0.06f), alpha)));
    return s.image;
}

Image Star(bool filled) {
    Sheet s(64, 64);
    const Shape star = Shape::Star({0, 2}, 29, 13, 5);
    if (filled) {
        s.canvas.FillOutlined(star, Paint::Shaded(Hex(0xFFD54F), 5), Hex(0x8A5A00), 2.5f);
        s.canvas.Fill(Shape::Ellipse({-6, -6}, {5, 3}).Rotated(-30, {-6, -6}),
                      WithAlpha(kWhite, 0.7f));
    } else {
        s.canvas.FillOutlined(star, Paint::Shaded(Hex(0x5D6470), 4), kLine, 2.5f);
    }
    return s.image;
}

// A rank medal: a ribbon behind a rimmed disc of the metal's colour.
Image Medal(const Color& metal) {
    Sheet s(112, 112);
    Canvas& c = s.canvas;
    // The ribbons go first because their lower ends, down to y -6, must vanish behind the disc,
    // whose top is at y -30. Side mirrors the points and also picks red for the left and blue for
    // the right.
    for (const float side : {-1.0f, 1.0f}) {
        Bold(c,
             Shape::Polygon({{side * 8, -6}, {side * 30, -6}, {side * 20, -52}, {side * 2, -40}}),
             Paint::Shaded(side < 0 ? Hex(0xE53950) : Hex(0x3F8EE8), 3), 2.5f);
    }
    Bold(c, Shape::Circle({0, 10}, 40), Paint::Radial({-12, -4}, 60, Lighter(metal, 0.35f), metal),
         3.5f);
    c.Fill(Shape::Circle({0, 10}, 31).Shell(2.5f), Darker(metal, 0.25f));
    c.Fill(Shape::Ellipse({-14, -6}, {9, 5}).Rotated(-35, {-14, -6}), WithAlpha(kWhite, 0.55f));
    return s.image;
}

// A line of the leaderboard: a light strip with a darker rim.
Image BoardRow() {
    Sheet s(420, 64);
    s.canvas.Fill(Shape::Box({0, 0}, {206, 28}, 22), Hex(0xE8B96A));
    // One unit lower than the strip behind it, so the rim is 5 thick above, 3 below and 4 at the
    // ends.
    s.canvas.Fill(Shape::Box({0, 1}, {202, 24}, 19), Paint::Vertical(Hex(0xFFFDF6), Hex(0xFBEFD2)));
    return s.image;
}

// The advert's picture behind its tank: sun rays in two warm colours fading at the rim.
Image AdBurst() {
    Sheet s(384, 384);
    Canvas& c = s.canvas;
    c.Fill(Shape::Circle({0, 0}, 186), Paint::Radial({0, 0}, 186, Hex(0xFFD75E), Hex(0xF5A623)));
    // The ray ends at 190, past the disc's radius of 186, so the later intersection gives it a
    // curved end. It is about 20 degrees wide, and eight of them 45 degrees apart leave wider gaps
    // between.
    const Shape first = Shape::Polygon({{0, 0}, {-34, -190}, {34, -190}});
    Shape ray = first;
    // Starts at 1 because the unturned ray is already in the shape.
    for (int i = 1; i < 8; ++i) {
        ray = ray.Union(first.Rotated(45.0f * static_cast<float>(i), {0, 0}));
    }
    c.Fill(ray.Intersect(Shape::Circle({0, 0}, 186)), WithAlpha(Hex(0xFFF3C4), 0.75f));
    c.Fill(Shape::Circle({0, 0}, 186).Shell(6), WithAlpha(Hex(0xE07B1A), 0.8f));
    return s.image;
}

Image Cloud(int w, int h) {
    Image image(w, h);
    // Unlike a Sheet, the origin is the top left corner, so shape positions are plain pixel
    // positions and can be written as parts of w and h.
    Canvas c(image, {0, 0}, 1.0f);
    // The base runs past the bottom edge, from 0.55 h to 1.05 h, and fills the spaces between the
    // bumps.
    Shape cloud = Shape::Box({w * 0.5f, h * 0.8f}, {w * 0.5f, h * 0.25f});
    const int bumps = 7;
    for (int i = 0; i < bumps; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) / bumps * static_cast<float>(w);
        // The remainder runs 0, 2, 1, 0, 2, 1, 0, which gives radii of 0.32, 0.56 and 0.44 h:
        // uneven looking, yet the same on every run. The largest bump tops out at 0.62 h - 0.56 h
        // = 0.06 h, so nothing is cut off above.
        const float r = static_cast<float>(h) * (0.32f + 0.12f * static_cast<float>((i * 5) % 3));
        cloud = cloud.Union(Shape::Circle({x, static_cast<float>(h) * 0.62f}, r));
    }
    c.Fill(cloud, Paint::Vertical(Hex(0xFFFFFF), Hex(0xDDE8F5)));
    // The bank thins out at its foot: what lies under it shows through, with no hard edge.
    const int foot = h * 2 / 5;
    // For h 160 the foot is 64 rows, 96 to 159. A height under 3 makes the foot 0; the loop then
    // does not run and nothing is divided by it.
    for (int y = h - foot; y < h; ++y) {
        const float t = static_cast<float>(h - 1 - y) / static_cast<float>(foot);
        // A smooth step: it is 0 on the last row and close to 1 on the foot's first, with a gentle
        // slope at both ends, so no line shows where the fade begins.
        const float k = t * t * (3 - 2 * t);
        for (int x = 0; x < w; ++x) {
            Color& p = image.At(x, y);
            // Colour and alpha shrink by the same factor, which keeps their ratio.
            p = {p.r * k, p.g * k, p.b * k, p.a * k};
        }
    }
    return image;
}

}  // namespace

// Puts a small tank of the kind on a puzzle piece in a lighter tone of the kind's main colour.
// Names TankArt does not know work as well, since it makes up a look for them.
Image UiArt::PieceIcon(std::string_view kind) {
    Sheet s(96, 96);
    const Color color = TankArt::KindColor(kind);
    s.canvas.FillOutlined(Puzzle(27), Paint::Shaded(Lighter(color, 0.25f), 5), kLine, 3.5f);
    // A turn of 180 degrees points the weapon down.
    const Image tank = Resized(TankArt::Draw(kind, 180.0f), 62, 62);
    // This goes straight to the image, so the position is in pixels from the corner, not in canvas
    // units. Centring 62 in 96 would give 17; 15 and 19 move the tank 2 left and 2 down, away from
    // the knobs.
    DrawImage(s.image, tank, 15, 19);
    return s.image;
}

// Maps an exact sprite name to its picture and returns at the first match. Sizes differ from
// sprite to sprite, and names not handled here go on to Icon, so a new sprite needs a name that
// neither of the two uses yet.
Image UiArt::Sprite(std::string_view name) {
    if (name == "common_button_blue_square2")
        return Button(Hex(0x2F8CE0), false);
    if (name == "common_button_red_square2")
        return Button(Hex(0xE04848), false);
    if (name == "common_button_gray_square")
        return Button(Hex(0x9AA3AB), false);
    if (name == "common_button_darkgray_square")
        return Button(Hex(0x5A6168), false);
    if (name == "common_button_green_square2")
        return Button(Hex(0x4CBB4A), false);
    if (name == "common_button_yellow_square2")
        return Button(Hex(0xF2B529), false);
    if (name == "common_button_blue_circle2")
        return Button(Hex(0x2F8CE0), true);
    if (name == "common_button_gray_circle")
        return Button(Hex(0x9AA3AB), true);
    if (name == "common_panel")
        return Panel(360, 480, Hex(0xFFF6E0), Hex(0xE8B96A), 40, 1.0f);
    if (name == "common_panel_dark")
        return Panel(360, 480, Hex(0x26324A), Hex(0x4A6A9A), 40, 0.9f);
    if (name == "common_panel_header") {
        Sheet s(360, 96);
        Raised(s.canvas, Shape::Box({0, -4}, {172, 36}, 18), Hex(0x3F8EE8), 6);
        return s.image;
    }
    if (name == "common_frame") {
        Sheet s(128, 128);
        s.canvas.Fill(Shape::Box({0, 0}, {60, 60}, 18), kLine);
        s.canvas.Fill(Shape::Box({0, 0}, {56, 56}, 15), Hex(0xC9D6E3));
        // The face is 2 lower than the frame, so the edge above it is thicker than the one below.
        s.canvas.Fill(Shape::Box({0, 2}, {50, 50}, 12),
                      Paint::Vertical(Hex(0xE9F1F8), Hex(0xFFFFFF)));
        return s.image;
    }
    if (name == "common_frame_select") {
        Sheet s(128, 128);
        s.canvas.Fill(Shape::Box({0, 0}, {58, 58}, 18).Shell(5), Hex(0xFFD54F));
        // The same outline with a thinner shell, which lays a pale line along the middle of the
        // gold band. The centre stays empty.
        s.canvas.Fill(Shape::Box({0, 0}, {58, 58}, 18).Shell(2), Hex(0xFFF3C4));
        return s.image;
    }
    if (name == "common_bar_bg") {
        Sheet s(256, 36);
        s.canvas.Fill(Shape::Box({0, 0}, {126, 16}, 16), kLine);
        s.canvas.Fill(Shape::Box({0, 1}, {122, 12}, 12), Hex(0x3A4250));
        return s.image;
    }
    if (name == "common_bar_fill") {
        Sheet s(256, 36);
        // Has the same picture size as common_bar_bg and is 2 smaller on each side than that bar's
        // dark shape, so with the two pictures aligned a dark edge stays visible at full length.
        s.canvas.Fill(Shape::Box({0, 0}, {124, 14}, 14), Paint::Glossy(Hex(0x5FD35B), 5));
        return s.image;
    }
    if (name == "common_slider_handle") {
        Sheet s(64, 64);
        s.canvas.FillOutlined(Shape::Circle({0, 0}, 26), Paint::Glossy(Hex(0xFFFFFF), 5), kLine, 3);
        return s.image;
    }
    if (name == "common_toggle_on" || name == "common_toggle_off") {
        const bool on = name == "common_toggle_on";
        Sheet s(128, 64);
        s.canvas.FillOutlined(Shape::Box({0, 0}, {58, 26}, 26),
                              Paint::Shaded(on ? Hex(0x4CBB4A) : Hex(0x7A828C), 4), kLine, 3);
        // The knob keeps the same distance of 5 from the track at its end, 58 - 32 - 21, and above
        // and below, 26 - 21. A new knob radius needs a new offset to keep that even.
        s.canvas.FillOutlined(Shape::Circle({on ? 32.0f : -32.0f, 0}, 21),
                              Paint::Glossy(Hex(0xFFFFFF), 4), kLine, 2.5f);
        return s.image;
    }
    if (name == "common_medal_gold")
        return Medal(Hex(0xF6C344));
    if (name == "common_medal_silver")
        return Medal(Hex(0xB8C2CC));
    if (name == "common_medal_bronze")
        return Medal(Hex(0xC98A4E));
    if (name == "common_board_row")
        return BoardRow();
    if (name == "common_ad_burst")
        return AdBurst();
    if (name == "common_star")
        return Star(true);
    if (name == "common_star_empty")
        return Star(false);
    if (name == "common_noti_dot") {
        Sheet s(32, 32);
        s.canvas.Fill(Shape::Circle({0, 0}, 14), kWhite);
        s.canvas.Fill(Shape::Circle({0, 0}, 11), Paint::Glossy(Hex(0xFF3B30), 3));
        return s.image;
    }
    if (name == "common_cell") {
        // The same 144 pixels as TankArt::kSize, but written out here, so a change there has to be
        // repeated by hand, also for common_block and common_select.
        Sheet s(144, 144);
        s.canvas.Fill(Shape::Box({0, 0}, {68, 68}, 14), Hex(0x000000, 0.22f));
        s.canvas.Fill(Shape::Box({0, 0}, {68, 68}, 14).Shell(1.5f), Hex(0xFFFFFF, 0.35f));
        return s.image;
    }
    if (name == "common_block") {
        Sheet s(144, 144);
        s.canvas.Fill(Shape::Box({0, 0}, {70, 70}, 12), Hex(0x5B5F66));
        // The top face spans y -66 to 62 on a base of -70 to 70, so 8 units of the darker base
        // show below and 4 above, which makes the block look raised.
        s.canvas.Fill(Shape::Box({0, -2}, {66, 64}, 10), Paint::Shaded(Hex(0x9EA3AA), 6));
        for (const Vec2 p : {Vec2{-52, -52}, Vec2{52, -52}, Vec2{-52, 50}, Vec2{52, 50}}) {
            s.canvas.Fill(Shape::Circle(p, 3.5f), Hex(0x6C7178));
        }
        return s.image;
    }
    if (name == "common_range") {
        Sheet s(256, 256);
        // The edge is at 124 of the 128 units from the middle. Scaling the picture to a given
        // radius has to allow for that margin.
        s.canvas.Fill(Shape::Circle({0, 0}, 124), Hex(0xFFFFFF, 0.16f));
        s.canvas.Fill(Shape::Circle({0, 0}, 124).Shell(2.5f), Hex(0xFFFFFF, 0.6f));
        return s.image;
    }
    if (name == "common_select") {
        Sheet s(144, 144);
        for (const float sx : {-1.0f, 1.0f}) {
            for (const float sy : {-1.0f, 1.0f}) {
                const Vec2 corner{sx * 62, sy * 62};
                // Both arms run inwards from the corner, hence the minus signs. For sx and sy of
                // -1 the corner is {-62, -62} and the arms end at {-36, -62} and {-62, -36}. Arm
                // radius and rim bring the outer edge to 69.5 of 72.
                const Shape bracket =
                    Shape::Capsule(corner, corner + Vec2{-sx * 26, 0}, 5)
                        .Union(Shape::Capsule(corner, corner + Vec2{0, -sy * 26}, 5));
                s.canvas.FillOutlined(bracket, Hex(0xFFD54F), kLine, 2.5f);
            }
        }
        return s.image;
    }
    if (name == "common_class_bg") {
        Sheet s(48, 48);
        s.canvas.Fill(Shape::Circle({0, 0}, 22), kLine);
        s.canvas.Fill(Shape::Circle({0, 0}, 19), Hex(0xFFD54F));
        s.canvas.Fill(Shape::Circle({0, 0}, 15.5f), Paint::Vertical(Hex(0x3A4A66), Hex(0x1F2A40)));
        return s.image;
    }
    if (name == "common_cloud")
        return Cloud(512, 160);
    if (name == "common_white") {
        Image image(16, 16);
        // Clear sets the whole picture, so there is no shape edge that could soften the border
        // pixels.
        image.Clear(kWhite);
        return image;
    }
    if (name == "common_shadow") {
        Sheet s(128, 48);
        // The gradient's radius equals the ellipse's long half axis, so the shadow has faded out
        // completely at its left and right ends.
        s.canvas.Fill(Shape::Ellipse({0, 0}, {60, 20}),
                      Paint::Radial({0, 0}, 60, Hex(0x000000, 0.5f), Hex(0x000000, 0.0f)));
        return s.image;
    }
    return Icon(name);
}

}  // namespace assetgen
