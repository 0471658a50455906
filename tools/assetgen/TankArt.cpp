// Tank pictures. Each kind differs in silhouette first (hull outline, wheels or tracks, what
// sits on top) and in colour second, so kinds stay apart even small on a phone. Local units:
// the tank spans about 80 across with its weapon pointing to -y; the canvas turns the whole
// tank, while Solid keeps the light and the height offsets fixed on the picture.
#include "TankArt.h"

#include <cmath>
#include <string>

#include "ImageOps.h"
#include "Palette.h"
#include "Shape.h"
#include "Solid.h"

namespace assetgen {
namespace {

// Turns the name of a tank kind into a finished picture. LookOf maps the name to a Look, and Draw
// paints that Look from the ground up through one shared Solid: running gear, hull, hull details,
// weapon, then outline and shadow. Part takes a base and a top height, while Mark paints at one
// height, normally the top of the part it decorates. These heights are fixed numbers that must
// agree between the functions. Names without a design pick their hull and weapon by number from a
// hash, so the order and count of both enums decide how those tanks look.
enum class Hull { Box, Wide, Wedge, Hex, Long, Round, Octa, Planks };
// LookOf casts a number from 0 to 13 to this type. A new entry needs a case in DrawWeapon and a
// larger modulus in LookOf, and moving entries changes the weapon of tanks whose look comes from
// the hash.
enum class Weapon {
    Cannon,
    Crossbow,
    Catapult,
    Gatling,
    Shield,
    Tesla,
    Pods,
    Crystal,
    Mine,
    Twin,
    Nozzle,
    Rail,
    Lens,
    Fan
};

// LookOf fills this by position, so the order of the fields matters.
struct Look {
    Color body;
    Color accent;
    Hull hull;
    // True for four wheels, false for a pair of tracks.
    bool wheels;
    Weapon weapon;
};

// Used for the edges of parts, for the line around the whole tank and for dark details such as the
// deck slots, so they match.
const Color kOutline = Hex(0x1E2126);
const Color kTrack = Hex(0x3B4046);
const Color kMetal = Hex(0x8D969E);
const Color kDarkMetal = Hex(0x50585F);

// Names must match exactly, including case; anything else, even an empty name, falls through to
// the hash at the end. The same name gives the same Look on every call, which keeps KindColor and
// KindAccent in step with the picture.
Look LookOf(std::string_view kind) {
    if (kind == "cannon")
        return {Hex(0x6F8C3A), Hex(0xD9C56B), Hull::Box, false, Weapon::Cannon};
    if (kind == "bow")
        return {Hex(0xD08B3E), Hex(0x6B3E1E), Hull::Wedge, false, Weapon::Crossbow};
    if (kind == "wood")
        return {Hex(0x85592F), Hex(0xC9A36B), Hull::Planks, true, Weapon::Catapult};
    if (kind == "multi")
        return {Hex(0x607D8B), Hex(0xF2B134), Hull::Wide, false, Weapon::Gatling};
    if (kind == "shield")
        return {Hex(0x3A5BA8), Hex(0x8FF0FF), Hull::Octa, false, Weapon::Shield};
    if (kind == "bolt")
        return {Hex(0xE9B820), Hex(0x34348C), Hull::Hex, false, Weapon::Tesla};
    if (kind == "rocket")
        return {Hex(0xC8412F), Hex(0xF4F4F4), Hull::Long, false, Weapon::Pods};
    if (kind == "ice")
        return {Hex(0xBFE8FA), Hex(0x2F7FC1), Hull::Hex, false, Weapon::Crystal};
    if (kind == "mine")
        return {Hex(0x8A7B4C), Hex(0xF2C744), Hull::Wide, true, Weapon::Mine};
    if (kind == "dual")
        return {Hex(0x7B55C7), Hex(0xD2C4F5), Hull::Wedge, false, Weapon::Twin};
    if (kind == "poison")
        return {Hex(0x4F7F2A), Hex(0xA8F03C), Hull::Round, false, Weapon::Nozzle};
    if (kind == "satellite")
        return {Hex(0xB9C4CC), Hex(0x3D7FD1), Hull::Long, false, Weapon::Rail};
    if (kind == "laser")
        return {Hex(0xC2338F), Hex(0xFF8ADF), Hull::Wedge, false, Weapon::Lens};
    if (kind == "wind")
        return {Hex(0x2DBFA8), Hex(0xE9FFF9), Hull::Round, true, Weapon::Fan};
    // A kind the generator has no design for still gets a stable look of its own.
    const std::uint32_t h = NameHash(kind);
    // Takes hull, wheels and weapon as successive digits of the hash: 2880 is 360 x 8 and 5760 is
    // 2880 x 2, so one choice does not fix the next. For a hash of 1000000 the body hue is 280,
    // the accent hue 142857 % 360 = 297, the hull 2777 % 8 = 1 (Wide), the wheels 347 % 2 = 1
    // (yes) and the weapon 173 % 14 = 5 (Tesla). A larger enum needs its modulus and the divisors
    // after it changed together.
    return {Hsv(static_cast<float>(h % 360u), 0.55f, 0.75f),
            Hsv(static_cast<float>((h / 7u) % 360u), 0.3f, 0.95f),
            static_cast<Hull>((h / 360u) % 8u), ((h / 2880u) % 2u) == 1u,
            static_cast<Weapon>((h / 5760u) % 14u)};
}

// Outlines are centred near the origin with the front at negative y. Box sizes are half extents,
// so {24, 33} is 48 wide and 66 long. Hulls must stay narrow enough for the running gear, centred
// about 30 out on each side, to show beside them.
Shape HullShape(Hull hull) {
    switch (hull) {
        case Hull::Box:
            return Shape::Box({0, 0}, {24, 33}, 7);
        case Hull::Wide:
            return Shape::Box({0, 2}, {27, 31}, 6);
        case Hull::Wedge:
            return Shape::Polygon(
                       {{-14, -33}, {14, -33}, {23, -16}, {23, 32}, {-23, 32}, {-23, -16}})
                .Grown(3);
        case Hull::Hex:
            return Shape::Polygon({{0, -36}, {23, -20}, {23, 21}, {0, 35}, {-23, 21}, {-23, -20}})
                .Grown(2.5f);
        case Hull::Long:
            return Shape::Box({0, 0}, {21, 37}, 9);
        case Hull::Round:
            return Shape::Ellipse({0, 0}, {26, 34});
        case Hull::Octa:
            return Shape::Polygon({{-12, -33},
                                   {12, -33},
                                   {25, -18},
                                   {25, 18},
                                   {12, 33},
                                   {-12, 33},
                                   {-25, 18},
                                   {-25, -18}})
                .Grown(2);
        case Hull::Planks:
            return Shape::Box({0, 0}, {25, 31}, 3);
    }
    // Reached only by a value outside the enum; it gives the same outline as Hull::Box.
    return Shape::Box({0, 0}, {24, 33}, 7);
}

// Goes up to height 7 while the hull starts at 3, so the hull overlaps the inner edges. A track
// spans x 21.5 to 38.5, and the Box hull covers it up to 24.
void DrawRunningGear(Solid& s, bool wheels) {
    if (wheels) {
        const Color wood = Hex(0x5A3A1E);
        for (const float x : {-29.0f, 29.0f}) {
            for (const float y : {-22.0f, 22.0f}) {
                s.Part(Shape::Circle({x, y}, 11), wood, 0, 7);
                s.Mark(Shape::Circle({x, y}, 7.5f).Shell(1.2f), Darker(wood, 0.35f), 7);
                s.Mark(Shape::Circle({x, y}, 3.2f), kDarkMetal, 7);
            }
        }
        return;
    }
    for (const float x : {-30.0f, 30.0f}) {
        s.Part(Shape::Box({x, 0}, {8.5f, 39}, 6), kTrack, 0, 7);
        // Gives nine links, from y -33 to 27; the next step, 34.5, is past the limit.
        for (float y = -33; y <= 33; y += 7.5f) {
            s.Mark(Shape::Box({x, y}, {7.0f, 1.3f}, 0.8f), Lighter(kTrack, 0.25f), 7);
        }
    }
}

// `top` must be the height of the hull's upper face, since all the marks here are painted on it.
void DrawHullDetails(Solid& s, const Look& look, float top) {
    const Color line = Darker(look.body, 0.3f);
    switch (look.hull) {
        case Hull::Planks:
            // Five seams at -18, -9, 0, 9 and 18 divide the deck into six planks.
            for (float x = -18; x <= 18; x += 9) {
                s.Mark(Shape::Box({x, 0}, {0.7f, 30}), line, top);
            }
            for (const float y : {-26.0f, 26.0f}) {
                for (const float x : {-20.0f, 20.0f}) {
                    s.Mark(Shape::Circle({x, y}, 1.8f), kDarkMetal, top);
                }
            }
            break;
        case Hull::Wide:
            // The wide hull is shared by several looks, so the stripes depend on the weapon too;
            // other wide tanks get a plain line.
            if (look.weapon == Weapon::Mine) {
                // Hazard stripes across the front plate.
                const Shape band = Shape::Box({0, -24}, {25, 5}, 1);
                s.Mark(band, look.accent, top);
                // Stripes are 4 wide and 8 apart, so colour and gap are equal. They lean by 5 and
                // run past the band, and the intersection trims them: the one at x 26 starts
                // outside the band, but its lower end, 21 to 25, still falls inside.
                for (float x = -30; x <= 30; x += 8) {
                    s.Mark(Shape::Polygon({{x, -29}, {x + 4, -29}, {x - 1, -19}, {x - 5, -19}})
                               .Intersect(band),
                           kOutline, top);
                }
            } else {
                s.Mark(Shape::Box({0, -25}, {20, 1}), line, top);
            }
            break;
        default:
            // Lies along the front edge of the engine deck painted next and shows on both sides of
            // it, as the line reaches 14 out and the deck 9.
            s.Mark(Shape::Box({0, 24}, {14, 1}), line, top);
            break;
    }
    // Rear engine deck and a hatch.
    s.Mark(Shape::Box({0, 27}, {9, 3}, 1.5f), Darker(look.body, 0.2f), top);
    for (const float x : {-6.0f, 0.0f, 6.0f}) {
        s.Mark(Shape::Box({x, 27}, {1.0f, 2.2f}), kOutline, top, 0.5f);
    }
}

// `from` is the rear end and `to` the muzzle. The front is at negative y, so `from` must be the
// larger, or the half length turns negative: -8 to -45 gives centre -26.5 and half length 18.5.
void Barrel(Solid& s, float x, float halfWidth, float from, float to, float base, float top,
            const Color& color) {
    s.Part(Shape::Box({x, (from + to) * 0.5f}, {halfWidth, (from - to) * 0.5f}, halfWidth * 0.5f),
           color, base, top);
}

// Heights here assume a hull top of 11. Turrets start at 11 and barrels at 13, so barrels come out
// of the turret's side rather than lie on the hull. Parts that should overlap differ in top
// height, and marks repeat the top of the part beneath them.
void DrawWeapon(Solid& s, const Look& look) {
    const Color body = look.body;
    const Color accent = look.accent;
    switch (look.weapon) {
        case Weapon::Cannon:
            Barrel(s, 0, 4.5f, -8, -45, 13, 16, Darker(body, 0.1f));
            // The muzzle is wider than the barrel and half a unit higher, so it stands out as a
            // ring around the end.
            s.Part(Shape::Box({0, -45}, {6.5f, 3.5f}, 1.5f), kDarkMetal, 13, 16.5f);
            // Reaches forward to y -13 and up to 19, which hides the barrel's rear end at y -8.
            s.Part(Shape::Circle({0, 2}, 15), body, 11, 19);
            s.Mark(Shape::Circle({6, 8}, 4), Darker(body, 0.25f), 19);
            s.Mark(Shape::Box({-5, 0}, {3, 1.2f}, 1), accent, 19);
            break;
        case Weapon::Crossbow: {
            s.Part(Shape::Box({0, -16}, {3.5f, 20}, 1.5f), Hex(0x6B3E1E), 12, 16);
            // A ring of radius 36 cut down to the window y -39 to -21 leaves only its front slice,
            // the bow.
            const Shape arc =
                Shape::Circle({0, 4}, 36).Shell(2.6f).Intersect(Shape::Box({0, -30}, {34, 9}));
            s.Part(arc, accent, 14, 17);
            // Both halves of the string meet at y -10, close to the tail of the bolt at -8, so the
            // bow looks drawn.
            s.Mark(Shape::Capsule({-31, -23}, {0, -10}, 0.8f), Hex(0xF2EAD0), 17);
            s.Mark(Shape::Capsule({31, -23}, {0, -10}, 0.8f), Hex(0xF2EAD0), 17);
            s.Part(Shape::Capsule({0, -8}, {0, -40}, 1.6f), Hex(0xEDE3C4), 16, 18);
            s.Part(Shape::Polygon({{0, -50}, {5, -40}, {-5, -40}}), kMetal, 16, 18);
            s.Part(Shape::Box({0, 6}, {11, 10}, 3), body, 11, 17);
            break;
        }
        case Weapon::Catapult: {
            const Color wood = Hex(0x6B4423);
            s.Part(Shape::Box({0, 6}, {20, 3}, 1.5f), wood, 10, 14);
            s.Part(Shape::Box({-14, 6}, {3, 6}, 1), wood, 10, 18);
            s.Part(Shape::Box({14, 6}, {3, 6}, 1), wood, 10, 18);
            // Rests on the crossbeam, whose top is 14, and passes between the two higher posts.
            s.Part(Shape::Capsule({0, 14}, {0, -30}, 3.2f), Hex(0x8C5A2E), 14, 19);
            s.Part(Shape::Circle({0, -36}, 9), wood, 17, 21);
            s.Mark(Shape::Circle({0, -36}, 6), Darker(wood, 0.4f), 21);
            // Starts at 20, one below the rim of the bowl, so the stone sits in it instead of
            // floating above.
            s.Part(Shape::Circle({0, -36}, 5), Hex(0x9A9A94), 20, 24);
            break;
        }
        case Weapon::Gatling:
            for (const float x : {-6.0f, 0.0f, 6.0f}) {
                Barrel(s, x, 2.6f, -8, -44, 13, 16, kDarkMetal);
            }
            // The two clamps rise to 17, over the barrels at 16, and reach 10.5 out, past the
            // outer barrels' edge at 8.6.
            s.Part(Shape::Box({0, -36}, {10.5f, 2.6f}, 1), accent, 13, 17);
            s.Part(Shape::Box({0, -16}, {10.5f, 2.6f}, 1), accent, 13, 17);
            s.Part(Shape::Box({0, 6}, {15, 14}, 4), body, 11, 19);
            s.Mark(Shape::Box({0, 12}, {9, 2}, 1), Darker(body, 0.3f), 19);
            break;
        case Weapon::Shield: {
            const Shape arc =
                Shape::Circle({0, 6}, 42).Shell(2.8f).Intersect(Shape::Box({0, -30}, {40, 13}));
            // The translucent, wider copy goes down before the solid arc, so it shows as a glow
            // around the arc and does not tint it.
            s.Mark(arc.Grown(3.5f), WithAlpha(accent, 0.35f), 16);
            s.Part(arc, accent, 14, 17);
            s.Part(Shape::Box({0, -20}, {2, 12}, 1), kMetal, 12, 15);
            s.Part(Shape::Circle({0, 2}, 17), body, 11, 20);
            // The gradient reaches alpha 0 at radius 9, the edge of the circle, so the highlight
            // has no visible rim.
            s.Mark(
                Shape::Circle({-4, -3}, 9),
                Paint::Radial({-4, -3}, 9, WithAlpha(Hex(0xFFFFFF), 0.9f), WithAlpha(accent, 0.0f)),
                20);
            s.Mark(Shape::Circle({0, 2}, 11).Shell(1.2f), accent, 20);
            break;
        }
        case Weapon::Tesla:
            s.Part(Shape::Capsule({-7, -10}, {-7, -34}, 2.2f), kDarkMetal, 13, 16);
            s.Part(Shape::Capsule({7, -10}, {7, -34}, 2.2f), kDarkMetal, 13, 16);
            s.Part(Shape::Circle({0, 2}, 14), body, 11, 17);
            // Each coil stage starts at the height where the one below ends, 17, 21 and 25, and is
            // narrower, which makes a stepped cone. The glow after it sits at the final top, 28.
            s.Part(Shape::Circle({0, 2}, 10.5f), Hex(0xB87333), 17, 21);
            s.Part(Shape::Circle({0, 2}, 7.5f), Hex(0xD08A4A), 21, 25);
            s.Part(Shape::Circle({0, 2}, 5), Hex(0xFFF6B0), 25, 28);
            s.Mark(Shape::Circle({0, 2}, 9),
                   Paint::Radial({0, 2}, 9, WithAlpha(Hex(0xFFFFE0), 0.8f),
                                 WithAlpha(Hex(0xFFF060), 0.0f)),
                   28);
            // The spark lies between the two rods, at height 17, just above their tops at 16.
            s.Mark(Shape::Polygon({{-3, -26}, {3, -31}, {0, -29}, {4, -38}, {-3, -31}, {0, -33}}),
                   Hex(0xFFF48A), 17);
            break;
        case Weapon::Pods:
            for (const float x : {-8.0f, 8.0f}) {
                s.Part(Shape::Capsule({x, 8}, {x, -30}, 4.6f), accent, 14, 19);
                // Slightly wider than the rocket body, 4.8 against 4.6, so the nose covers the
                // body's round end.
                s.Part(Shape::Polygon({{x, -43}, {x + 4.8f, -31}, {x - 4.8f, -31}}), Hex(0xE23B2B),
                       14, 19);
                s.Mark(Shape::Box({x, 0}, {4.4f, 1.4f}), Hex(0xE23B2B), 19);
            }
            s.Part(Shape::Box({0, 14}, {17, 8}, 3), Darker(body, 0.15f), 11, 17);
            break;
        case Weapon::Crystal: {
            const Color ice = Hex(0x9EE6FF);
            s.Part(Shape::Polygon({{0, -50}, {7, -32}, {5, -12}, {-5, -12}, {-7, -32}}), ice, 13,
                   17);
            // An off-centre white sliver on the main shard reads as a facet catching light.
            s.Mark(Shape::Polygon({{0, -48}, {3, -32}, {0, -14}, {-2, -32}}),
                   WithAlpha(Hex(0xFFFFFF), 0.8f), 17);
            s.Part(Shape::Polygon({{-12, -34}, {-8, -20}, {-13, -14}, {-16, -24}}), ice, 13, 16);
            s.Part(Shape::Polygon({{12, -34}, {16, -24}, {13, -14}, {8, -20}}), ice, 13, 16);
            s.Part(Shape::Polygon({{-12, -10}, {12, -10}, {17, 4}, {8, 16}, {-8, 16}, {-17, 4}}),
                   accent, 11, 19);
            s.Mark(Shape::Star({0, 3}, 7, 2.5f, 6), Hex(0xE8F8FF), 19);
            break;
        }
        case Weapon::Mine:
            s.Part(Shape::Box({0, 10}, {16, 14}, 3), Darker(body, 0.1f), 11, 17);
            s.Part(Shape::Box({0, -12}, {7, 6}, 2), kDarkMetal, 11, 15);
            s.Part(Shape::Circle({0, 6}, 9), Hex(0x40454B), 17, 21);
            for (int i = 0; i < 8; ++i) {
                // Eight studs stand 45 degrees apart on a circle of 10.5 around the mine's centre.
                // The cosine is subtracted because forward is negative y: stud 0 lands at (0,
                // -4.5), stud 2 at (10.5, 6). With the mine's radius at 9, they stick out of its
                // rim.
                const float a = static_cast<float>(i) * 45.0f * engine::kDegToRad;
                s.Part(Shape::Circle({std::sin(a) * 10.5f, 6 - std::cos(a) * 10.5f}, 2), kMetal, 17,
                       20);
            }
            s.Mark(Shape::Circle({0, 6}, 3.2f), Hex(0xFF3B30), 21);
            s.Mark(Shape::Circle({-1, 5}, 1.2f), Hex(0xFFD0C8), 21);
            break;
        case Weapon::Twin:
            // The offset keeps the barrels apart: their inner edges are 3.1 from the middle, and
            // those of the wider muzzles 1.9.
            for (const float x : {-6.5f, 6.5f}) {
                Barrel(s, x, 3.4f, -8, -44, 13, 16, Darker(body, 0.25f));
                s.Part(Shape::Box({x, -44}, {4.6f, 2.8f}, 1.2f), kDarkMetal, 13, 16.5f);
            }
            s.Part(Shape::Box({0, 3}, {15, 13}, 5), body, 11, 19);
            s.Mark(Shape::Box({0, 3}, {3, 9}, 1.5f), accent, 19);
            break;
        case Weapon::Nozzle: {
            s.Part(Shape::Box({0, -26}, {4.5f, 14}, 2), kDarkMetal, 13, 16);
            s.Part(Shape::Polygon({{-8, -46}, {8, -46}, {5, -38}, {-5, -38}}), kDarkMetal, 13,
                   16.5f);
            s.Part(Shape::Circle({0, 3}, 16), Hex(0x8A9299), 11, 18);
            const Color goo = accent;
            // Smaller than the vessel under it, 12.5 against 16, which leaves a grey rim of 3.5
            // around the liquid.
            s.Part(Shape::Circle({0, 3}, 12.5f), goo, 18, 21);
            s.Mark(Shape::Circle({-4, 0}, 2.6f), Lighter(goo, 0.6f), 21);
            s.Mark(Shape::Circle({4, 6}, 1.8f), Lighter(goo, 0.6f), 21);
            s.Mark(Shape::Circle({2, -3}, 1.3f), Lighter(goo, 0.6f), 21);
            break;
        }
        case Weapon::Rail:
            for (const float x : {-3.8f, 3.8f}) {
                Barrel(s, x, 1.8f, -10, -49, 13, 16, kDarkMetal);
            }
            // Fits the gap between the rails, whose inner edges are at 2, and its height of 14.5
            // lies below their tops at 16, so the glow seems to come from between them.
            s.Mark(Shape::Box({0, -30}, {1.5f, 17}), WithAlpha(accent, 0.9f), 14.5f);
            s.Part(Shape::Circle({0, 4}, 14), body, 11, 18);
            s.Part(Shape::Ellipse({0, 8}, {13, 9}), Hex(0xE9EEF2), 18, 21);
            // The gradient is centred up and to the left of the dish's middle, which makes the
            // flat ellipse look hollow.
            s.Mark(Shape::Ellipse({0, 8}, {10, 6.5f}),
                   Paint::Radial({-2, 6}, 11, Hex(0xFFFFFF), Hex(0xA7B3BC)), 21);
            s.Part(Shape::Capsule({0, 8}, {0, 1}, 1.2f), kDarkMetal, 21, 24);
            s.Part(Shape::Circle({0, 1}, 2.2f), accent, 23, 25);
            break;
        case Weapon::Lens:
            s.Part(Shape::Polygon({{-6, -10}, {6, -10}, {3.5f, -40}, {-3.5f, -40}}), Hex(0x4A4F57),
                   13, 16);
            s.Part(Shape::Polygon({{-12, -6}, {12, -6}, {15, 8}, {7, 17}, {-7, 17}, {-15, 8}}),
                   body, 11, 19);
            // The halo comes before the lens and fades to nothing at its own edge, so only the
            // part around the lens glows.
            s.Mark(Shape::Circle({0, -44}, 10),
                   Paint::Radial({0, -44}, 10, WithAlpha(accent, 0.9f), WithAlpha(accent, 0.0f)),
                   15);
            s.Part(Shape::Circle({0, -43}, 5.5f), accent, 14, 17);
            s.Mark(Shape::Circle({-1.5f, -44.5f}, 2), Hex(0xFFFFFF), 17);
            s.Mark(Shape::Box({0, 5}, {8, 1.5f}, 0.7f), accent, 19);
            break;
        case Weapon::Fan: {
            s.Part(Shape::Polygon({{-9, -14}, {9, -14}, {12, -40}, {-12, -40}}).Grown(1.5f),
                   Darker(body, 0.2f), 12, 16);
            s.Mark(Shape::Box({0, -39}, {10, 1.4f}), kOutline, 16, 0.6f);
            s.Part(Shape::Circle({0, 6}, 12), kMetal, 11, 18);
            for (int i = 0; i < 3; ++i) {
                // Turns one blade about the hub at (0, 6) to 30, 150 and 270 degrees. The blade
                // ends at y 5, near the hub's centre, and the cap drawn afterwards hides where the
                // three meet.
                const float turn = 30.0f + 120.0f * static_cast<float>(i);
                s.Part(Shape::Ellipse({0, -7}, {5.5f, 12}).Rotated(turn, {0, 6}), accent, 19, 21);
            }
            s.Part(Shape::Circle({0, 6}, 4.5f), Darker(body, 0.3f), 21, 23);
            break;
        }
    }
}

}  // namespace

// FNV-1a in 32 bits; overflow wraps by design, and an empty name returns the starting value. A
// change here gives every tank without a design a different look.
std::uint32_t NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        // The cast matters for bytes above 127: where char is signed they would extend to 32 bits
        // and give another hash on that platform.
        h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return h;
}

Color TankArt::KindColor(std::string_view kind) {
    return LookOf(kind).body;
}

Color TankArt::KindAccent(std::string_view kind) {
    return LookOf(kind).accent;
}

Image TankArt::Draw(std::string_view kind, float turnDeg) {
    const Look look = LookOf(kind);
    Image image(kSize, kSize);
    // The origin sits 8 pixels below the middle because weapons reach forward to y -50 while the
    // tracks end at 39 behind.
    Solid s(image, {kSize * 0.5f, kSize * 0.5f + 8.0f}, 1.2f, turnDeg, kOutline, 1.6f);
    DrawRunningGear(s, look.wheels);
    // DrawWeapon does not receive this value but builds its turrets from 11, so changing it alone
    // would sink or lift them.
    const float hullTop = 11;
    s.Part(HullShape(look.hull), look.body, 3, hullTop);
    DrawHullDetails(s, look, hullTop);
    DrawWeapon(s, look);
    // Comes before the shadow so that the line follows the tank itself and not the shadow's edge.
    AddOutline(image, WithAlpha(kOutline, 0.95f), 1.6f);
    AddShadow(image, Hex(0x000000, 0.32f), {2, 5}, 3);
    return image;
}

}  // namespace assetgen
