/*
 * Composes the guide's illustrations, each on a fresh transparent image of fixed size. Page picks
 * a scene function, which paints a backdrop, then places scaled sprites, tanks and monsters with
 * Put and draws vector shapes through a Canvas on the same image. Both write to one picture, so
 * the order of calls is the stacking order: backdrop first, pointing hand last. Positions are
 * pixels in that fixed size, with y growing downwards, so changing the size means laying out the
 * scenes again. The battle scenes share one cell layout, which keeps their grids alike.
 */
#include "GuideArt.h"

#include <string_view>
#include <vector>

#include "Canvas.h"
#include "ImageOps.h"
#include "MonsterArt.h"
#include "Palette.h"
#include "Shape.h"
#include "TankArt.h"
#include "UiArt.h"

namespace assetgen {
namespace {

constexpr float kW = GuideArt::kWidth;
constexpr float kH = GuideArt::kHeight;

// A picture of `source` scaled to `size` pixels across, centred on `at`.
void Put(Image& target, const Image& source, Vec2 at, int size, float opacity = 1.0f) {
    if (source.Empty()) {
        return;
    }
    // Integer arithmetic keeps the proportions: a 200 x 100 source at size 130 becomes 130 x 65.
    // The position is then shifted by half of each side, because drawing starts from the top left
    // corner.
    const int height = size * source.Height() / std::max(1, source.Width());
    DrawImage(target, Resized(source, size, height), static_cast<int>(at.x) - size / 2,
              static_cast<int>(at.y) - height / 2, opacity);
}

void Backdrop(Canvas& c, Color top, Color bottom) {
    // Box takes a centre and half sizes, so this covers the whole picture. The corners outside the
    // radius of 28 stay transparent.
    c.Fill(Shape::Box({kW / 2, kH / 2}, {kW / 2, kH / 2}, 28), Paint::Vertical(top, bottom));
}

// A pointing hand whose fingertip is at `tip`.
void Finger(Canvas& c, Vec2 tip) {
    const Color skin = Hex(0xF6C9A0);
    const Color line = Hex(0x5A3A24);
    // The finger ends 75 below the tip (60 plus the radius 15) and the palm starts 58 below it (92
    // minus 34). That overlap makes the union a single outline without a seam.
    const Shape finger = Shape::Capsule(tip + Vec2{0, 6}, tip + Vec2{0, 60}, 15);
    const Shape palm = Shape::Box(tip + Vec2{14, 92}, {36, 34}, 18);
    const Shape hand = finger.Union(palm);
    // The shadow goes down before the hand so that only its shifted edge shows.
    c.Fill(hand.Moved({5, 6}), Hex(0x000000, 0.25f));
    c.FillOutlined(hand, Paint::Shaded(skin, 4), line, 3);
    // A ring around the fingertip marks the tap, drawn last so it lies over the finger.
    c.Fill(Shape::Circle(tip, 22).Shell(3), Hex(0xFFFFFF, 0.8f));
}

void Arrow(Canvas& c, Vec2 from, Vec2 to, Color colour = Hex(0xFFE34A)) {
    const Vec2 d = to - from;
    // The lower bound of 1 avoids dividing by zero when both ends coincide.
    const float length = std::max(1.0f, d.Length());
    const Vec2 u = d / length;
    const Vec2 n{-u.y, u.x};
    // The head takes the last 34 pixels and the shaft stops at its base. From (250, 290) to (420,
    // 290) the base is (386, 290), with head corners 26 above and below it. A distance under 34
    // would put the base behind `from`.
    const Vec2 base = to - u * 34;
    const Shape head = Shape::Polygon({to, base + n * 26, base - n * 26});
    const Shape arrow = Shape::Capsule(from, base, 11).Union(head);
    c.Fill(arrow.Moved({4, 5}), Hex(0x000000, 0.3f));
    c.FillOutlined(arrow, Paint::Shaded(colour, 4), Hex(0x6B4E12), 3);
}

Image Sprite(std::string_view name) {
    return UiArt::Sprite(name);
}
Image Tank(std::string_view kind) {
    return TankArt::Draw(kind, 0);
}

Image WorldMap() {
    Image image(GuideArt::kWidth, GuideArt::kHeight);
    Canvas c(image);
    Backdrop(c, Hex(0x8BCB55), Hex(0x4F9A35));
    // The stops run from the lower left to the upper right, and the loops below rely on that order
    // for roads and stage states.
    const std::vector<Vec2> stops{{130, 430}, {320, 330}, {500, 240}, {680, 140}};
    for (std::size_t i = 1; i < stops.size(); ++i) {
        // The wider dark capsule is laid first, leaving an 8 pixel rim on each side of the road.
        // Where segments meet, the next rim crosses the previous road, and the stage buttons are
        // drawn over those joints afterwards.
        c.Fill(Shape::Capsule(stops[i - 1], stops[i], 34), Hex(0x3B7A28, 0.5f));
        c.Fill(Shape::Capsule(stops[i - 1], stops[i], 26), Hex(0xE9E0B0));
    }
    for (std::size_t i = 0; i < stops.size(); ++i) {
        // Stops 0 and 1 are open with a star, stop 2 is open without one, and stop 3 is grey and
        // locked. Stop 2 matches neither branch below, and it is the one the finger taps.
        const bool open = i < 3;
        Put(image, Sprite(open ? "common_button_blue_circle2" : "common_button_gray_circle"),
            stops[i], 130);
        if (i < 2) {
            Put(image, Sprite("common_star"), stops[i] + Vec2{0, -78}, 56);
        } else if (!open) {
            Put(image, Sprite("common_icon_lock"), stops[i], 64);
        }
    }
    Finger(c, stops[2] + Vec2{10, 20});
    return image;
}

Image Fuel() {
    Image image(GuideArt::kWidth, GuideArt::kHeight);
    Canvas c(image);
    Backdrop(c, Hex(0x3D5A80), Hex(0x22334D));
    Put(image, Sprite("common_icon_oil"), {190, 250}, 220);
    c.FillOutlined(Shape::Box({540, 210}, {200, 34}, 30), Hex(0x1B2530), Hex(0x0E151E), 4);
    // The trough spans x 340 to 740 and the filling 344 to 596, so the bar has a 4 pixel margin on
    // the left and is a little under two thirds full.
    c.Fill(Shape::Box({470, 210}, {126, 26}, 24), Paint::Vertical(Hex(0xFFB347), Hex(0xE07A12)));
    Put(image, Sprite("common_icon_clock"), {430, 390}, 130);
    Arrow(c, {510, 390}, {640, 300}, Hex(0x8FD14F));
    Put(image, Sprite("common_icon_oil"), {690, 390}, 90);
    return image;
}

Image Decks() {
    Image image(GuideArt::kWidth, GuideArt::kHeight);
    Canvas c(image);
    Backdrop(c, Hex(0x34456A), Hex(0x1E2A44));
    constexpr std::string_view kinds[] = {"cannon", "bow", "wood", "multi", "shield", "bolt"};
    // The loop count must match the list of kinds. Three columns fill row by row: i = 4 gives
    // column 1, row 1, centred at (400, 390).
    for (int i = 0; i < 6; ++i) {
        const Vec2 at{190.0f + 210.0f * static_cast<float>(i % 3),
                      170.0f + 220.0f * static_cast<float>(i / 3)};
        // Frame, background and tank shrink from 180 to 150 to 140, so each layer leaves the one
        // beneath visible around it.
        Put(image, Sprite("common_frame"), at, 180);
        Put(image, Sprite("common_class_bg"), at, 150);
        Put(image, Tank(kinds[i]), at, 140);
    }
    return image;
}

Image Upgrades() {
    Image image(GuideArt::kWidth, GuideArt::kHeight);
    Canvas c(image);
    Backdrop(c, Hex(0x5B4A8A), Hex(0x2F2550));
    Put(image, UiArt::PieceIcon("cannon"), {140, 190}, 150);
    Put(image, Sprite("common_icon_gold"), {140, 390}, 140);
    // The arrow leads from the piece and gold on the left to the larger tank on the right, and its
    // height of 290 lies midway between the two icons at 190 and 390.
    Arrow(c, {250, 290}, {420, 290});
    Put(image, Sprite("common_class_bg"), {590, 290}, 260);
    Put(image, Tank("cannon"), {590, 290}, 230);
    Put(image, Sprite("common_icon_upgrade"), {710, 150}, 110);
    return image;
}

Image ShopAndGifts() {
    Image image(GuideArt::kWidth, GuideArt::kHeight);
    Canvas c(image);
    Backdrop(c, Hex(0xE0A53A), Hex(0xB06A1E));
    Put(image, Sprite("common_icon_gift"), {230, 290}, 280);
    Put(image, Sprite("common_icon_shop"), {560, 200}, 170);
    Put(image, Sprite("common_icon_gold"), {500, 400}, 120);
    Put(image, Sprite("common_icon_gem"), {640, 400}, 120);
    for (const Vec2 at : {Vec2{90, 110}, Vec2{370, 90}, Vec2{730, 80}}) {
        c.Fill(Shape::Star(at, 22, 9, 4), Hex(0xFFF6C8));
    }
    return image;
}

// The battle's grid: four by three cells, their centres.
std::vector<Vec2> Cells() {
    // Cells are stored row by row, so an index is row * 4 + column. Index 6 is row 1, column 2, at
    // (475, 225). The scenes below pick cells by these numbers, so changing the column count moves
    // their tanks.
    std::vector<Vec2> cells;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            cells.push_back({175.0f + 150.0f * static_cast<float>(col),
                             95.0f + 130.0f * static_cast<float>(row)});
        }
    }
    return cells;
}

void Grid(Image& image) {
    for (const Vec2 at : Cells()) {
        // Columns are 150 apart and the cell picture is 130 wide, which leaves gaps of 20 between
        // them.
        Put(image, Sprite("common_cell"), at, 130);
    }
}

Image BuyingTanks() {
    Image image(GuideArt::kWidth, GuideArt::kHeight);
    Canvas c(image);
    Backdrop(c, Hex(0x6E8F4E), Hex(0x3F5A2C));
    Grid(image);
    const std::vector<Vec2> cells = Cells();
    Put(image, Tank("cannon"), cells[1], 110);
    Put(image, Tank("bow"), cells[6], 110);
    const Vec2 button{400, 490};
    c.FillOutlined(Shape::Box(button, {150, 46}, 30), Paint::Glossy(Hex(0xF2C744)), Hex(0x7A5A10),
                   4);
    Put(image, Sprite("common_icon_random"), button, 70);
    // The arrow runs from (460, 440) to (475, 400), inside the lower part of cell 10. The new tank
    // is drawn after it and so lies on top.
    Arrow(c, button + Vec2{60, -50}, cells[10] + Vec2{0, 45}, Hex(0xFFFFFF));
    Put(image, Tank("wood"), cells[10], 110);
    c.Fill(Shape::Star(cells[10] + Vec2{50, -45}, 24, 9, 4), Hex(0xFFF6C8));
    Finger(c, button + Vec2{-60, 10});
    return image;
}

Image Merging() {
    Image image(GuideArt::kWidth, GuideArt::kHeight);
    Canvas c(image);
    Backdrop(c, Hex(0x6E8F4E), Hex(0x3F5A2C));
    Grid(image);
    const std::vector<Vec2> cells = Cells();
    Put(image, Tank("multi"), cells[4], 110);
    Put(image, Tank("multi"), cells[6], 110, 0.55f);  // the one being dragged, lifted
    // The faint copy stays in cell 6 while this full one, slightly larger and shifted left and up,
    // reads as picked up. The arrow then points at its equal in cell 4.
    Put(image, Tank("multi"), cells[6] + Vec2{-40, -20}, 120);
    Arrow(c, cells[6] + Vec2{-60, 10}, cells[4] + Vec2{70, 0}, Hex(0xFFFFFF));
    Finger(c, cells[6] + Vec2{-30, 10});
    // Cell 9 shows the outcome of the merge: one larger tank on a background, with the upgrade
    // icon at its upper right.
    Put(image, Sprite("common_class_bg"), cells[9], 130);
    Put(image, Tank("multi"), cells[9], 130);
    Put(image, Sprite("common_icon_upgrade"), cells[9] + Vec2{50, -45}, 60);
    return image;
}

Image Reinforce() {
    Image image(GuideArt::kWidth, GuideArt::kHeight);
    Canvas c(image);
    Backdrop(c, Hex(0x8A4A3A), Hex(0x4E2620));
    for (int i = 0; i < 3; ++i) {
        // The tanks stand at x 170, 400 and 630. The two arrows below start just outside the gold
        // icon and reach towards the outer ones, while the middle tank is directly beneath the
        // icon.
        const Vec2 at{170.0f + 230.0f * static_cast<float>(i), 300};
        Put(image, Sprite("common_class_bg"), at, 190);
        Put(image, Tank("rocket"), at, 170);
        Put(image, Sprite("common_icon_upgrade"), at + Vec2{70, -80}, 70);
    }
    Put(image, Sprite("common_icon_gold"), {400, 110}, 110);
    Arrow(c, {470, 110}, {640, 170});
    Arrow(c, {330, 110}, {170, 170});
    return image;
}

Image Enemies() {
    Image image(GuideArt::kWidth, GuideArt::kHeight);
    Canvas c(image);
    Backdrop(c, Hex(0xC9A46A), Hex(0x8A6A3A));
    // This outline is the road's centre line, spanning y 90 to 470. The monsters below use those
    // same y values so that they stand on the road.
    const Shape loop = Shape::Box({kW / 2, kH / 2}, {300, 190}, 120);
    c.Fill(loop.Shell(40), Hex(0x6B4E2E, 0.55f));
    c.Fill(loop.Shell(32), Hex(0xE9D8A6));
    Put(image, MonsterArt::Draw("slime", false, "right", 0), {260, 90}, 110);
    Put(image, MonsterArt::Draw("beetle", false, "right", 1), {480, 90}, 110);
    // Those on the top edge face right and this one on the bottom edge faces left, so all appear
    // to go round clockwise.
    Put(image, MonsterArt::Draw("bat", true, "left", 0), {560, 470}, 120);
    Put(image, Sprite("common_icon_air"), {560, 390}, 54);
    Put(image, Sprite("common_class_bg"), {kW / 2, kH / 2}, 170);
    Put(image, Tank("bow"), {kW / 2, kH / 2}, 150);
    // The shot is a thin line from beside the central tank towards the bat, stopping short of its
    // centre.
    c.Fill(Shape::Capsule({430, 300}, {545, 440}, 5), Hex(0xFFF2A0));
    return image;
}

Image Stars() {
    Image image(GuideArt::kWidth, GuideArt::kHeight);
    Canvas c(image);
    Backdrop(c, Hex(0x2F4F7F), Hex(0x1B2E4E));
    Put(image, Sprite("common_icon_clock"), {130, 280}, 170);
    // Finishing sooner earns more stars: three rows, each bar as long as its time.
    const float lengths[3] = {0.70f, 0.80f, 0.90f};
    for (int row = 0; row < 3; ++row) {
        const float y = 130.0f + 150.0f * static_cast<float>(row);
        // Dividing by 0.9 scales the longest bar to the full 330 pixels: row 0 ends at about 507
        // and row 2 at 580.
        const float right = 250.0f + 330.0f * lengths[row] / 0.9f;
        // Box wants a centre and half sizes, so the bar's left and right edges are converted here.
        c.Fill(Shape::Box({(250 + right) / 2, y}, {(right - 250) / 2, 16}, 14),
               Paint::Vertical(Hex(0x8FD14F), Hex(0x4E9A2A)));
        for (int s = 0; s < 3; ++s) {
            // Full stars fall from three in row 0 to one in row 2. They start 50 past the bar's
            // end, so the last star of the longest row is centred at 746 and still fits the width.
            Put(image, Sprite(s < 3 - row ? "common_star" : "common_star_empty"),
                {right + 50.0f + 58.0f * static_cast<float>(s), y}, 56);
        }
    }
    return image;
}

}  // namespace

Image GuideArt::Page(int page) {
    switch (page) {
        case 1:
            return WorldMap();
        case 2:
            return Fuel();
        case 3:
            return Decks();
        case 4:
            return Upgrades();
        case 5:
            return ShopAndGifts();
        case 6:
            return BuyingTanks();
        case 7:
            return Merging();
        case 8:
            return Reinforce();
        case 9:
            return Enemies();
        // Page 10 comes here, and so does any number outside 1 to 9, so no page number gives an
        // empty picture.
        default:
            return Stars();
    }
}

}  // namespace assetgen
