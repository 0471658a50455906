// Title screen pictures.
#include "TitleArt.h"

#include <algorithm>
#include <cmath>

#include "BackgroundArt.h"
#include "Canvas.h"
#include "ImageOps.h"
#include "Palette.h"
#include "Shape.h"

namespace assetgen {
namespace {

// Rim colour shared by the badge, button and bar frame; the bar's fill has no rim.
const Color kInk = Hex(0x101820);

}  // namespace

Image TitleArt::Background(const BattleRoad& road) {
    Image image = BackgroundArt::Stage(1, 3, road);
    // Darker towards the top, where the name stands.
    for (int y = 0; y < image.Height(); ++y) {
        const float t = 1.0f - static_cast<float>(y) / static_cast<float>(image.Height());
        // The top row has t = 1, so the clamp reaches 1 and k is 0.55. Below t = 0.3 / 1.4, about
        // the lowest fifth of the picture, the clamp gives 0 and k stays 1.
        const float k = 1.0f - 0.45f * std::clamp(t * 1.4f - 0.3f, 0.0f, 1.0f);
        for (int x = 0; x < image.Width(); ++x) {
            Color& p = image.At(x, y);
            // Blue gets a further 5 percent in every row, which cools the picture; alpha is kept.
            p = {p.r * k, p.g * k, p.b * k * 1.05f, p.a};
        }
    }
    return image;
}

Image TitleArt::Logo() {
    Image image(1000, 460);
    Canvas c(image, {500, 250});
    // Two barrels crossed behind the badge.
    for (const float side : {-1.0f, 1.0f}) {
        const Shape barrel = Shape::Capsule({side * -430, 170}, {side * 430, -170}, 22);
        c.FillOutlined(barrel, Paint::Shaded(Hex(0x4A5560), 4), kInk, 4);
        c.FillOutlined(Shape::Capsule({side * 430, -170}, {side * 470, -186}, 30),
                       Paint::Shaded(Hex(0x3A434C), 4), kInk, 4);
    }
    // The riveted steel plate.
    const Shape plate = Shape::Box({0, 10}, {440, 170}, 48);
    c.Fill(plate.Moved({0, 14}), Hex(0x000000, 0.35f));
    c.FillOutlined(plate, Paint::Shaded(Hex(0x5D6B78), 10, 1.2f), kInk, 6);
    c.Fill(Shape::Box({0, 10}, {410, 142}, 34).Shell(3), Hex(0x2A333C, 0.8f));
    for (const float x : {-400.0f, 400.0f}) {
        for (const float y : {-125.0f, 145.0f}) {
            c.FillOutlined(Shape::Circle({x, y}, 11), Paint::Shaded(Hex(0xB8C2CC), 3), kInk, 2);
        }
    }
    // A gold star on a red ribbon above the plate.
    c.FillOutlined(Shape::Box({0, -172}, {150, 30}, 8), Paint::Shaded(Hex(0xC0392B), 4), kInk, 4);
    c.FillOutlined(Shape::Star({0, -190}, 78, 34, 5), Paint::Shaded(Hex(0xFFCC33), 6), kInk, 5);
    return image;
}

Image TitleArt::StartButton() {
    Image image(560, 180);
    Canvas c(image, {280, 86});
    const Shape face = Shape::Box({0, 0}, {262, 70}, 34);
    // Must be filled before the face, which then leaves only the lower edge visible.
    c.Fill(face.Moved({0, 14}), Hex(0x7A3A06));  // the lip the button presses into
    c.FillOutlined(face, Paint::Glossy(Hex(0xF39C12), 8), kInk, 5);
    // Comes last, so it works on the finished lip and face.
    AddShadow(image, Hex(0x000000, 0.35f), {0, 6}, 6);
    return image;
}

Image TitleArt::BarFrame() {
    Image image(900, 56);
    Canvas c(image, {450, 28});
    c.FillOutlined(Shape::Box({0, 0}, {444, 22}, 20), Paint::Shaded(Hex(0x26313D), 4), kInk, 4);
    return image;
}

Image TitleArt::BarFill() {
    Image image(880, 36);
    Canvas c(image, {440, 18});
    const Shape bar = Shape::Box({0, 0}, {438, 16}, 15);
    c.Fill(bar, Paint::Shaded(Hex(0xF2C94C), 4));
    // Slanted stripes, so the bar reads as moving while it fills.
    for (float x = -460; x < 460; x += 44) {
        c.Fill(Shape::Polygon({{x, 18}, {x + 18, 18}, {x + 36, -18}, {x + 18, -18}}).Intersect(bar),
               Hex(0xFFFFFF, 0.28f));
    }
    return image;
}

}  // namespace assetgen
