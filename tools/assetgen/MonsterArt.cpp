// Enemy pictures. A creature is a body plan (slime, walker, flier, beast) plus the touches of
// its kind (ears, tusks, bandages, ribs, rock and lava, beaks, horns, tails). Side views are
// drawn facing right and mirrored for left. Walking frames move legs, arms and wings and bob
// the body, so the three frames read as a step cycle. Local units: about 100 across, feet near
// y = +38, drawn at 1.5 pixels per unit (times the creature's size).
#include "MonsterArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Canvas.h"
#include "ImageOps.h"
#include "Palette.h"
#include "Shape.h"
#include "TankArt.h"

namespace assetgen {
namespace {

// The order matters: CreatureOf casts the numbers 0, 1 and 3 to this type to pick a plan for
// unknown names, so moving an entry changes which bodies they get.
enum class Plan { Blob, Walker, Flier, Beast };
// Picks the touches drawn on top of a plan. Generic stands for names without a design and falls
// through to the plain branches of the body painters.
enum class Kind {
    Generic,
    Slime,
    Goblin,
    Orc,
    Mummy,
    Skeleton,
    Golem,
    Imp,
    Bat,
    Vulture,
    Dragon,
    Hound,
    Lizard,
    Scorpion
};
// Side serves both left and right. The painters draw it facing +x, and MonsterArt::Draw mirrors
// the finished picture for left.
enum class View { Front, Back, Side };

// The colours are roles that the plans use differently. Cloth is a walker's torso, a dragon's
// wings, a scorpion's legs or the outer shade of a slime; accent is a belt, a belly, lava cracks
// or a sting.
struct Creature {
    Plan plan;
    Kind kind;
    Color skin;
    Color cloth;
    Color accent;
    Color eye;
    // Multiplies the canvas scale in Painter, so the shapes below can be written for size 1
    // whatever the creature.
    float size;
};

const Color kLine = Hex(0x24201F);
const Color kWhite = Hex(0xFFFFFF);

// Goes through unsigned char because std::tolower has undefined behaviour for negative values,
// which a plain char can hold for non-ASCII bytes.
std::string Lower(std::string_view name) {
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Matches words anywhere in the lower-cased name, and the first hit wins, so the order of the
// tests is part of the result: "Goblin Wolf" becomes a goblin. The flying flag matters only when
// no word matches; a bat is a flier without it.
Creature CreatureOf(std::string_view name, bool flying) {
    const std::string n = Lower(name);
    const auto has = [&n](const char* word) { return n.find(word) != std::string::npos; };
    if (has("slime"))
        return {Plan::Blob,    Kind::Slime,   Hex(0x5BD45B), Hex(0x3E9E3E),
                Hex(0xB8FFB0), Hex(0x1E2A1E), 1.0f};
    if (has("goblin"))
        return {Plan::Walker,  Kind::Goblin,  Hex(0x8DC34A), Hex(0x8D6E63),
                Hex(0x5D4037), Hex(0xFFE14D), 0.9f};
    if (has("orc"))
        return {Plan::Walker,  Kind::Orc,     Hex(0x6B8E4E), Hex(0x74777B),
                Hex(0xA0522D), Hex(0xFFCC33), 1.12f};
    if (has("mummy"))
        return {Plan::Walker,  Kind::Mummy,   Hex(0xE6DAB0), Hex(0xD4C594),
                Hex(0xB3A274), Hex(0x5CFFE8), 1.0f};
    if (has("skeleton"))
        return {Plan::Walker,  Kind::Skeleton, Hex(0xF2EEE3), Hex(0x5B4B6B),
                Hex(0xC9C2B0), Hex(0xFF4A3D),  1.0f};
    if (has("golem"))
        return {Plan::Walker,  Kind::Golem,   Hex(0x847A6E), Hex(0x6B6259),
                Hex(0xFF8A1F), Hex(0xFFB03A), 1.15f};
    if (has("imp"))
        return {Plan::Flier,   Kind::Imp,     Hex(0xD9432E), Hex(0x7A1F1F),
                Hex(0xF29A6B), Hex(0xFFE14D), 0.9f};
    if (has("bat"))
        return {Plan::Flier,   Kind::Bat,     Hex(0x6A4C93), Hex(0x45306A),
                Hex(0xC7A8F0), Hex(0xFF4A5A), 0.95f};
    if (has("vulture"))
        return {Plan::Flier,   Kind::Vulture, Hex(0x6D4C41), Hex(0x4E342E),
                Hex(0xE8A0A0), Hex(0x1E1E1E), 1.0f};
    if (has("dragon"))
        return {Plan::Flier,   Kind::Dragon,  Hex(0xC0392B), Hex(0xE67E22),
                Hex(0xF5C76B), Hex(0xFFE14D), 1.12f};
    if (has("hound") || has("wolf") || has("dog"))
        return {Plan::Beast,   Kind::Hound,   Hex(0x8E3B2E), Hex(0x5E2219),
                Hex(0xFFB36B), Hex(0xFFD24A), 1.0f};
    if (has("lizard"))
        return {Plan::Beast,   Kind::Lizard,  Hex(0x3FA37A), Hex(0x2C7A5A),
                Hex(0xE6D27A), Hex(0xFFE14D), 1.0f};
    if (has("scorpion"))
        return {Plan::Beast,   Kind::Scorpion, Hex(0xD89B45), Hex(0x9C6427),
                Hex(0x5A3A17), Hex(0x1E1E1E),  1.0f};
    // A monster the generator has no design for still gets a creature of its own.
    const std::uint32_t h = NameHash(name);
    // The remainder picks the hue and the quotient picks the plan, so the same name gets the same
    // creature on each run as long as its hash is stable. A hash of 1000 gives hue 280, and 1000 /
    // 360 = 2 selects the last entry, 3, a beast.
    const float hue = static_cast<float>(h % 360u);
    // The list skips 2, Flier, so a monster that is not flagged as flying does not get wings.
    const Plan plan =
        flying ? Plan::Flier : static_cast<Plan>(std::array<int, 3>{0, 1, 3}[(h / 360u) % 3u]);
    // The other colours are set off from the skin by 40 and 180 on the hue wheel, so Hsv is handed
    // hues up to 539.
    return {plan,
            Kind::Generic,
            Hsv(hue, 0.55f, 0.78f),
            Hsv(hue + 40, 0.45f, 0.55f),
            Hsv(hue + 180, 0.35f, 0.9f),
            Hex(0xFFE14D),
            1.0f};
}

// Wraps a canvas so that the body painters work in local units with y pointing down. There are no
// layers: later shapes cover earlier ones, and the order of calls in the functions below decides
// what lies in front.
class Painter {
  public:
    // Puts the origin in the middle, 2 pixels up, and scales by 1.45 times the size; an orc of
    // size 1.12 is drawn at about 1.62 pixels per unit.
    Painter(Image& image, const Creature& c)
        : _canvas(image, {MonsterArt::kSize * 0.5f, MonsterArt::kSize * 0.5f - 2}, 1.45f * c.size) {
    }

    // For pieces with their own outline. Dividing by the canvas scale cancels the creature's size,
    // so the line is 0.9 units at size 1 and about 0.8 at 1.12, which comes out equally thick in
    // pixels.
    void Part(const Shape& s, const Color& color) {
        _canvas.FillOutlined(s, Paint::Shaded(color, 3.0f), kLine, 0.9f / _canvas.Scale() * 1.45f);
    }
    // For markings that lie on a part and must not get an outline of their own.
    void Flat(const Shape& s, const Paint& paint, float opacity = 1.0f) {
        _canvas.Fill(s, paint, opacity);
    }
    void Line(Vec2 a, Vec2 b, float width, const Color& color) {
        // The capsule takes a radius, hence half the width.
        _canvas.Fill(Shape::Capsule(a, b, width * 0.5f), color);
    }
    // The look vector shifts iris, pupil and glint together, by 0.35 of the radius per unit. With
    // r = 3.6 and look {0.9, 0.3} they move by about 1.13 and 0.38. A glowing eye has no pupil and
    // ignores look.
    void Eye(Vec2 at, float r, Vec2 look, const Color& iris, bool glow) {
        if (glow) {
            // The halo goes down first and fades to zero alpha at 2.2 radii, so the eye sits on
            // top of its own light.
            Flat(Shape::Circle(at, r * 2.2f),
                 Paint::Radial(at, r * 2.2f, WithAlpha(iris, 0.7f), WithAlpha(iris, 0)));
            _canvas.FillOutlined(Shape::Ellipse(at, {r, r * 0.8f}), Lighter(iris, 0.3f), kLine,
                                 0.6f);
            return;
        }
        _canvas.FillOutlined(Shape::Ellipse(at, {r, r * 1.1f}), kWhite, kLine, 0.7f);
        // A white iris would vanish on the white eyeball, so it is replaced by the line colour.
        Flat(Shape::Circle(at + look * (r * 0.35f), r * 0.55f), iris == kWhite ? kLine : iris);
        Flat(Shape::Circle(at + look * (r * 0.35f), r * 0.3f), kLine);
        Flat(Shape::Circle(at + look * (r * 0.35f) + Vec2{-r * 0.2f, -r * 0.25f}, r * 0.16f),
             kWhite);
    }

  private:
    Canvas _canvas;
};

// ---- Walkers --------------------------------------------------------------------------------

void WalkerHead(Painter& p, const Creature& c, View view, Vec2 at) {
    // Drawn from back to front: ears, skull, markings, then the face. The position passed in is
    // the centre of the head and already includes the bob.
    const bool rocky = c.kind == Kind::Golem;
    const Shape head = rocky ? Shape::Box(at, {13, 11}, 4) : Shape::Circle(at, 13.5f);
    // Used as a factor: features move towards +x in the side view and stay centred in the others.
    const float side = view == View::Side ? 1.0f : 0.0f;
    // Ears behind the head.
    if (c.kind == Kind::Goblin) {
        // From the side one ear is enough, and it sweeps to -x, which is backwards for a creature
        // facing right.
        if (view == View::Side) {
            p.Part(Shape::Polygon({at + Vec2{-6, -4}, at + Vec2{-24, -14}, at + Vec2{-8, 4}}),
                   c.skin);
        } else {
            for (const float s : {-1.0f, 1.0f}) {
                p.Part(Shape::Polygon(
                           {at + Vec2{s * 10, -5}, at + Vec2{s * 28, -13}, at + Vec2{s * 12, 5}}),
                       c.skin);
            }
        }
    }
    p.Part(head, c.skin);
    if (c.kind == Kind::Mummy) {
        // Bands at -9, -4.5, 0, 4.5 and 9 with a changing tilt suggest cloth wound around a ball.
        // They are wider than the head, so they are cut to its shape.
        for (float y = -9; y <= 9; y += 4.5f) {
            p.Flat(Shape::Box(at + Vec2{0, y}, {14, 0.7f}, 0, y * 1.5f).Intersect(head),
                   Darker(c.skin, 0.22f));
        }
    }
    if (c.kind == Kind::Golem) {
        p.Flat(Shape::Capsule(at + Vec2{-8, -6}, at + Vec2{-2, -1}, 0.9f), Darker(c.skin, 0.35f));
        p.Flat(Shape::Capsule(at + Vec2{6, -8}, at + Vec2{9, -3}, 0.8f), Darker(c.skin, 0.35f));
    }
    // Seen from behind there is no face, so after a few marks on the back of the head the function
    // ends here.
    if (view == View::Back) {
        if (c.kind == Kind::Orc) {
            p.Part(Shape::Circle(at + Vec2{0, -12}, 4.5f), Hex(0x2E2A26));
        }
        if (c.kind == Kind::Goblin) {
            p.Flat(Shape::Ellipse(at + Vec2{0, -4}, {9, 6}), Darker(c.skin, 0.15f));
        }
        if (c.kind == Kind::Skeleton) {
            p.Flat(Shape::Capsule(at + Vec2{0, 4}, at + Vec2{0, 12}, 1.2f), Darker(c.skin, 0.3f));
        }
        return;
    }
    // The face: two eyes from the front, one from the side.
    const Vec2 look{side * 0.9f, 0.3f};
    const bool glow = c.kind == Kind::Mummy || c.kind == Kind::Golem || c.kind == Kind::Skeleton;
    // A skull has sockets, a nose hole and teeth in place of the shared eyes and mouth, so this
    // branch draws its whole face and returns.
    if (c.kind == Kind::Skeleton) {
        // Vectors are used since both arms of the conditional need one common type, which bare
        // braced lists cannot give.
        for (const float s :
             view == View::Side ? std::vector<float>{7.0f} : std::vector<float>{-5.0f, 5.0f}) {
            p.Flat(Shape::Circle(at + Vec2{s, -1}, 4), kLine);
            p.Flat(Shape::Circle(at + Vec2{s, -1}, 1.4f), c.eye);
        }
        const Vec2 nose = at + Vec2{view == View::Side ? 11.0f : 0.0f, 5};
        p.Flat(
            Shape::Polygon({nose + Vec2{0, -2}, nose + Vec2{1.6f, 1.5f}, nose + Vec2{-1.6f, 1.5f}}),
            kLine);
        const float mx = view == View::Side ? 8.0f : 0.0f;
        p.Flat(Shape::Box(at + Vec2{mx, 9.5f}, {view == View::Side ? 4.0f : 6.5f, 1.8f}, 0.8f),
               kLine);
        // Five skin-coloured bars split the dark mouth into teeth. From the side the spacing
        // shrinks to 0.6, so the outermost bars sit at 3 units, inside the mouth's half width of
        // 4.
        for (float x = -5; x <= 5; x += 2.5f) {
            p.Flat(Shape::Box(at + Vec2{mx + x * (view == View::Side ? 0.6f : 1.0f), 9.5f},
                              {0.45f, 1.8f}),
                   c.skin);
        }
        return;
    }
    if (view == View::Side) {
        p.Eye(at + Vec2{6.5f, -2}, 3.6f, look, c.eye, glow);
    } else {
        for (const float s : {-1.0f, 1.0f}) {
            p.Eye(at + Vec2{s * 5.5f, -2}, 3.6f, look, c.eye, glow);
        }
    }
    // Comes after the eyes so that the brow overlaps their upper edge: the eyes end near -6 and
    // the brow reaches down to -5.4.
    if (c.kind == Kind::Orc) {
        p.Flat(Shape::Box(at + Vec2{side * 4, -7}, {view == View::Side ? 6.0f : 9.0f, 1.6f}, 1),
               Darker(c.skin, 0.45f));
    }
    // From the side the nose lies at 11 with radius 3.4 and so breaks the head's contour at 13.5,
    // giving a profile.
    if (c.kind == Kind::Goblin || c.kind == Kind::Generic) {
        p.Part(Shape::Circle(at + Vec2{side * 11 + 0.0f, 3}, view == View::Side ? 3.4f : 2.6f),
               Darker(c.skin, 0.1f));
    }
    // Mouth.
    if (c.kind != Kind::Mummy && c.kind != Kind::Golem) {
        const Vec2 m = at + Vec2{side * 7, 8};
        const float w = view == View::Side ? 3.5f : 5.5f;
        p.Flat(Shape::Ellipse(m, {w, 2.2f}), Hex(0x4A1E1E));
        p.Flat(Shape::Box(m + Vec2{0, -1.2f}, {w * 0.8f, 0.9f}), kWhite);
    }
    if (c.kind == Kind::Golem) {
        p.Flat(Shape::Box(at + Vec2{side * 6, 6}, {view == View::Side ? 3.0f : 6.0f, 1.2f}),
               c.accent);
    }
    // Tusks come last to stand in front of the mouth. Their tips have the smaller y, so they point
    // upwards.
    if (c.kind == Kind::Orc) {
        for (const float s :
             view == View::Side ? std::vector<float>{1.0f} : std::vector<float>{-1.0f, 1.0f}) {
            const Vec2 t = at + Vec2{view == View::Side ? 9.0f : s * 4.5f, 7};
            p.Part(Shape::Polygon({t + Vec2{-1.6f, 2}, t + Vec2{1.6f, 2}, t + Vec2{0.4f, -4.5f}}),
                   Hex(0xFFF8E1));
        }
    }
}

// Expects phase -1, 0 or 1 for the three frames. Joints on the body add the bob while the feet do
// not, so the body rises and sinks over planted feet and the legs take up the difference.
void WalkerBody(Painter& p, const Creature& c, View view, float bob, float phase) {
    const bool rocky = c.kind == Kind::Golem;
    const bool bony = c.kind == Kind::Skeleton;
    // This is a capsule radius, so the visible limb is twice as thick.
    const float limb = rocky ? 6.5f : bony ? 3.2f : 5.0f;
    // Skeletons and mummies wear no trousers or boots, so their legs and feet take the skin
    // colour.
    const Color legColor = bony || c.kind == Kind::Mummy ? c.skin : Darker(c.cloth, 0.15f);
    const Color bootColor = bony || c.kind == Kind::Mummy ? Darker(c.skin, 0.15f) : Hex(0x4E342E);
    const Color armColor = c.skin;
    const Vec2 up{0, bob};
    if (view == View::Side) {
        // Far limbs first, darker; near limbs last.
        const float stride = 10.0f;
        // The far leg swings against the near one: at phase 1 its foot is at x = -10 and the near
        // foot at +10, and at phase 0 they pass each other. The foot itself sits 3 units further
        // to +x, with the toes forward.
        p.Part(Shape::Capsule(Vec2{0, 15} + up, {-stride * phase, 36}, limb),
               Darker(legColor, 0.3f));
        p.Part(Shape::Ellipse({-stride * phase + 3, 38}, {6.5f, 3.5f}), Darker(bootColor, 0.3f));
        // Arms counter the leg on their own side. At phase 1 the far arm reaches to +8 while the
        // far leg is back at -10.
        p.Part(Shape::Capsule(Vec2{-1, -1} + up, Vec2{8 * phase, 14} + up, limb * 0.85f),
               Darker(armColor, 0.3f));
        const Shape torso = rocky ? Shape::Box(Vec2{0, 5} + up, {13, 15}, 5)
                                  : Shape::Ellipse(Vec2{0, 6} + up, {11.5f, 14.5f});
        p.Part(torso, bony ? Darker(c.cloth, 0.2f) : c.cloth);
        // In the middle frame the near foot is lifted 3 units, from 37 to 34, so it visibly passes
        // the standing leg.
        const float nearY = std::abs(phase) < 0.5f ? 34.0f : 37.0f;
        p.Part(Shape::Capsule(Vec2{0, 15} + up, {stride * phase, nearY}, limb), legColor);
        p.Part(Shape::Ellipse({stride * phase + 3, nearY + 2}, {6.5f, 3.5f}), bootColor);
        if (bony) {
            for (float y = -3; y <= 11; y += 4) {
                p.Flat(Shape::Capsule(Vec2{-6, y} + up, Vec2{7, y + 1} + up, 1.3f), c.skin);
            }
        }
        // The strips are wider than the torso and slanted, so they are cut to it; the same is done
        // for the front and back views below.
        if (c.kind == Kind::Mummy) {
            for (float y = -6; y <= 18; y += 5) {
                p.Flat(Shape::Box(Vec2{0, y} + up, {12, 0.7f}, 0, 12).Intersect(torso),
                       Darker(c.skin, 0.2f));
            }
        }
        if (rocky) {
            p.Flat(Shape::Capsule(Vec2{-5, 0} + up, Vec2{2, 8} + up, 1.1f), c.accent);
            p.Flat(Shape::Capsule(Vec2{2, 8} + up, Vec2{-1, 15} + up, 1.1f), c.accent);
        }
        // The near arm follows the torso and its markings because it hangs in front of them.
        p.Part(Shape::Capsule(Vec2{1, -1} + up, Vec2{-8 * phase + 2, 14} + up, limb * 0.85f),
               armColor);
        p.Part(Shape::Circle(Vec2{-8 * phase + 2, 15} + up, limb * (rocky ? 1.3f : 1.0f)),
               armColor);
        // A golem's head sits 4 units lower, sunk into its blocky shoulders. It is drawn last and
        // overlaps the neck.
        WalkerHead(p, c, view, Vec2{2, rocky ? -13.0f : -17.0f} + up);
        return;
    }
    // Front and back: the stepping leg reaches lower, the other is lifted.
    for (const float s : {-1.0f, 1.0f}) {
        // At phase 1 the left foot is at 34.5 and the right at 39.5; phase -1 swaps them and phase
        // 0 puts both at 37.
        const float footY = 37.0f + 2.5f * s * phase;
        p.Part(Shape::Capsule(Vec2{s * 7.5f, 15} + up, {s * 8.5f, footY - 3}, limb), legColor);
        p.Part(Shape::Ellipse({s * 9.0f, footY}, {6.5f, 4.0f}), bootColor);
    }
    const Shape torso = rocky ? Shape::Box(Vec2{0, 5} + up, {19, 16}, 6)
                              : Shape::Ellipse(Vec2{0, 6} + up, {16.5f, 15});
    // Arms hang behind the shoulders; hands swing against the legs.
    for (const float s : {-1.0f, 1.0f}) {
        // The hand rises on the side whose foot is lower: at phase 1 the right hand is at 13 - 3 =
        // 10 and the left at 16, before the bob.
        const Vec2 hand = Vec2{s * (rocky ? 25.0f : 21.0f), 13.0f - 3.0f * s * phase} + up;
        p.Part(Shape::Capsule(Vec2{s * 13, -1} + up, hand, limb * 0.9f), armColor);
        p.Part(Shape::Circle(hand + Vec2{0, 1}, limb * (rocky ? 1.35f : 1.0f)), armColor);
    }
    // The torso covers the upper ends of the arms and legs drawn before it, which hides the
    // joints.
    p.Part(torso, bony ? Darker(c.cloth, 0.2f) : c.cloth);
    if (bony) {
        p.Flat(Shape::Box(Vec2{0, 5} + up, {1.4f, 11}), c.skin);
        for (float y = -2; y <= 10; y += 4) {
            p.Flat(Shape::Capsule(Vec2{-9, y} + up, Vec2{9, y} + up, 1.4f), c.skin);
        }
    } else if (c.kind == Kind::Mummy) {
        // The slant flips between front and back, so the strips seem to run on around the body.
        for (float y = -6; y <= 18; y += 4.5f) {
            p.Flat(Shape::Box(Vec2{0, y} + up, {17, 0.7f}, 0, view == View::Back ? -8.0f : 8.0f)
                       .Intersect(torso),
                   Darker(c.skin, 0.2f));
        }
    } else if (rocky) {
        p.Flat(Shape::Capsule(Vec2{-9, -2} + up, Vec2{-2, 6} + up, 1.2f), c.accent);
        p.Flat(Shape::Capsule(Vec2{-2, 6} + up, Vec2{-5, 14} + up, 1.2f), c.accent);
        p.Flat(Shape::Capsule(Vec2{6, 0} + up, Vec2{11, 9} + up, 1.1f), c.accent);
    } else {
        // The belt is cut to the torso, which at this height is only about 14.6 units wide each
        // way against the belt's 15.5. Goblins, orcs and unknown walkers come here.
        p.Flat(Shape::Box(Vec2{0, 13} + up, {15.5f, 2.2f}, 1).Intersect(torso), c.accent);
        if (view == View::Front) {
            p.Flat(Shape::Box(Vec2{0, 13} + up, {2.4f, 2.2f}, 0.6f), Hex(0xE0B64A));
        }
    }
    // Shoulder plates lie over both torso and arms, so they have to wait until those are done.
    if (c.kind == Kind::Orc) {
        for (const float s : {-1.0f, 1.0f}) {
            p.Part(Shape::Ellipse(Vec2{s * 14, -4} + up, {7, 5}), Hex(0x9AA0A6));
        }
    }
    WalkerHead(p, c, view, Vec2{0, rocky ? -13.0f : -17.0f} + up);
}

// ---- Fliers ---------------------------------------------------------------------------------

std::vector<Vec2> WingOutline(Kind kind) {
    // Points are relative to the shoulder at the origin, for a wing stretched towards +x. Wing
    // mirrors them for the other side.
    if (kind == Kind::Vulture) {
        return {{0, 0},  {14, -9}, {30, -12}, {42, -6}, {37, 1}, {40, 5},
                {32, 6}, {34, 11}, {24, 9},   {23, 14}, {14, 9}, {6, 10}};
    }
    // Bat-style membrane with scalloped trailing edge.
    return {{0, 0},  {16, -12}, {34, -16}, {42, -6}, {36, 2}, {30, 0},
            {27, 9}, {20, 5},   {15, 12},  {9, 6},   {4, 10}};
}

// Scales, mirrors, rotates and then moves to the shoulder; the order matters, since rotation has
// to happen about the shoulder.
Shape Wing(Kind kind, Vec2 shoulder, float scale, float angle, bool mirrored) {
    std::vector<Vec2> pts;
    for (Vec2 v : WingOutline(kind)) {
        v = v * scale;
        if (mirrored) {
            v.x = -v.x;
        }
        // Mirroring also flips the angle. Otherwise one wing would go up while the other goes
        // down.
        pts.push_back(shoulder + RotatePoint(v, mirrored ? -angle : angle));
    }
    return Shape::Polygon(pts);
}

// Takes the same shoulder, scale, angle and mirroring as the matching Wing call, or the ribs would
// miss the membrane. Feathered vulture wings have none.
void WingRibs(Painter& p, Kind kind, Vec2 shoulder, float scale, float angle, bool mirrored,
              const Color& color) {
    if (kind == Kind::Vulture) {
        return;
    }
    // These four points are corners of the membrane outline in WingOutline, so the ribs end on its
    // edge. Changing that outline means changing them too.
    for (const Vec2 tip : {Vec2{34, -16}, Vec2{30, 0}, Vec2{20, 5}, Vec2{9, 6}}) {
        Vec2 t = tip * scale;
        if (mirrored) {
            t.x = -t.x;
        }
        p.Line(shoulder, shoulder + RotatePoint(t, mirrored ? -angle : angle), 1.1f, color);
    }
}

// Horns, ears and the neck ruff are drawn before the skull so that it hides their roots; eyes and
// beak or mouth follow on top.
void FlierHead(Painter& p, const Creature& c, View view, Vec2 at) {
    const bool side = view == View::Side;
    const float dir = side ? 1.0f : 0.0f;
    switch (c.kind) {
        case Kind::Bat:
            // From the side a factor of -0.3 reuses the same ear formula for a single narrow ear:
            // its tip moves to x = -3.6, slightly behind the middle of the head.
            for (const float s :
                 side ? std::vector<float>{-0.3f} : std::vector<float>{-1.0f, 1.0f}) {
                p.Part(Shape::Polygon({at + Vec2{s * 4 - 3, -6}, at + Vec2{s * 12, -22},
                                       at + Vec2{s * 11 + 2, -4}}),
                       c.skin);
                p.Flat(Shape::Polygon({at + Vec2{s * 5.5f - 1, -7}, at + Vec2{s * 11, -18},
                                       at + Vec2{s * 10 + 1, -6}}),
                       c.accent);
            }
            p.Part(Shape::Circle(at, 10.5f), c.skin);
            break;
        case Kind::Vulture:
            p.Part(Shape::Ellipse(at + Vec2{0, 9}, {10, 5}), Hex(0xF2EDE4));  // neck ruff
            p.Part(Shape::Circle(at, 8), c.accent);
            break;
        case Kind::Dragon:
            for (const float s :
                 side ? std::vector<float>{-1.0f} : std::vector<float>{-1.0f, 1.0f}) {
                const Vec2 base = at + Vec2{side ? -3.0f : s * 6, -8};
                // From the front the horns spread to 6 units on either side. From the side the one
                // horn's tip lies at -6 - 4 = -10, swept back.
                p.Part(Shape::Polygon({base + Vec2{-2.5f, 1}, base + Vec2{2.5f, 1},
                                       base + Vec2{s * 6 - (side ? 4.0f : 0.0f), -12}}),
                       Hex(0xF5E6C8));
            }
            p.Part(Shape::Circle(at, 11), c.skin);
            p.Part(
                Shape::Ellipse(at + Vec2{dir * 9, side ? 3.0f : 6.0f}, {side ? 9.0f : 7.0f, 5.5f}),
                Lighter(c.skin, 0.1f));
            break;
        case Kind::Imp:
            for (const float s :
                 side ? std::vector<float>{-1.0f} : std::vector<float>{-1.0f, 1.0f}) {
                const Vec2 base = at + Vec2{side ? -2.0f : s * 6, -8};
                p.Part(Shape::Polygon(
                           {base + Vec2{-2.2f, 1}, base + Vec2{2.2f, 1}, base + Vec2{s * 4, -9}}),
                       Hex(0x3A1010));
            }
            p.Part(Shape::Circle(at, 11), c.skin);
            break;
        // Unknown fliers get a plain round head, and further down the mouth with fangs.
        default:
            p.Part(Shape::Circle(at, 11), c.skin);
            break;
    }
    if (view == View::Back) {
        return;
    }
    const Vec2 look{dir * 0.9f, 0.3f};
    const float eyeR = c.kind == Kind::Vulture ? 2.6f : 3.3f;
    if (side) {
        p.Eye(at + Vec2{4.5f, -2}, eyeR, look, c.eye, false);
    } else {
        for (const float s : {-1.0f, 1.0f}) {
            p.Eye(at + Vec2{s * (c.kind == Kind::Vulture ? 3.5f : 4.8f), -2}, eyeR, look, c.eye,
                  false);
        }
    }
    if (c.kind == Kind::Vulture) {
        const Vec2 b = at + Vec2{dir * 7, 3};
        // A beak seen from the side is a hooked shape of four corners reaching to +x; from the
        // front it is a triangle pointing down.
        p.Part(side ? Shape::Polygon(
                          {b + Vec2{-2, -3}, b + Vec2{9, 0}, b + Vec2{6, 5}, b + Vec2{-1, 3}})
                    : Shape::Polygon({b + Vec2{-3.5f, -2}, b + Vec2{3.5f, -2}, b + Vec2{0, 7}}),
               Hex(0xF2C94C));
    } else if (c.kind == Kind::Dragon) {
        const Vec2 n = at + Vec2{dir * 15, side ? 1.0f : 6.0f};
        for (const float s : side ? std::vector<float>{0.0f} : std::vector<float>{-2.2f, 2.2f}) {
            p.Flat(Shape::Circle(n + Vec2{s - dir * 2, 0}, 1.0f), kLine);
        }
    } else {
        const Vec2 m = at + Vec2{dir * 5, 6};
        p.Flat(Shape::Ellipse(m, {side ? 2.5f : 4.0f, 1.6f}), Hex(0x3A1212));
        // Two fangs from the front, one from the side, hanging from just below the middle of the
        // mouth.
        for (const float s : side ? std::vector<float>{1.0f} : std::vector<float>{-1.0f, 1.0f}) {
            const Vec2 f = m + Vec2{s * (side ? 0.5f : 2.2f), 0.8f};
            p.Flat(Shape::Polygon({f + Vec2{-0.9f, 0}, f + Vec2{0.9f, 0}, f + Vec2{0, 2.6f}}),
                   kWhite);
        }
    }
}

// The frame indexes three-entry tables directly, so it must be 0, 1 or 2; MonsterArt::Draw clamps
// it before calling.
void FlierBody(Painter& p, const Creature& c, View view, int frame) {
    const float angles[3] = {-32.0f, 0.0f, 26.0f};
    const float bobs[3] = {-3.0f, 0.0f, 2.5f};
    const float angle = angles[frame];
    // Fliers hover: the extra -6 places the body at -9, -6 and -3.5 over the three frames, sinking
    // as the wing angle grows.
    const Vec2 up{0, bobs[frame] - 6};
    const float wingScale = c.kind == Kind::Imp ? 0.7f : c.kind == Kind::Dragon ? 1.05f : 0.95f;
    const Color wingColor = c.kind == Kind::Dragon ? c.cloth : Darker(c.skin, 0.15f);
    const Color ribColor = Darker(wingColor, 0.35f);
    const bool tail = c.kind == Kind::Dragon || c.kind == Kind::Imp;
    if (view == View::Side) {
        // Far wing, body, near wing; seen from the side a wing sweeps back and flaps up and down.
        const float sideAngles[3] = {-58.0f, -18.0f, 22.0f};
        const float sideAngle = sideAngles[frame];
        const Vec2 shoulder = Vec2{-1, -3} + up;
        // The far wing is smaller, darker, slightly offset and turned by 12 more, so it shows
        // behind the near one. Both are mirrored, since for a creature facing +x the wings trail
        // towards -x.
        p.Part(Wing(c.kind, shoulder + Vec2{3, -3}, wingScale * 0.72f, sideAngle - 12.0f, true),
               Darker(wingColor, 0.3f));
        if (tail) {
            // The root moves with the body but the end stays at {-26, 24}, so the tail bends with
            // the flapping and its fixed tip shape still meets it.
            p.Part(Shape::Capsule(Vec2{-10, 8} + up, {-26, 24}, 2.6f), c.skin);
            p.Part(Shape::Polygon({{-30, 20}, {-23, 24}, {-31, 30}}),
                   c.kind == Kind::Imp ? Hex(0x3A1010) : c.skin);
        }
        if (c.kind == Kind::Vulture) {
            p.Part(Shape::Polygon({Vec2{-12, 6} + up, Vec2{-28, 14} + up, Vec2{-12, 14} + up}),
                   Darker(c.skin, 0.2f));
        }
        // Both ends follow the body here, so the legs dangle at constant length instead of
        // reaching for the ground.
        p.Part(Shape::Capsule(Vec2{-2, 14} + up, {-1, 25 + up.y}, 2.2f), Hex(0x8A6A4A));
        p.Part(Shape::Capsule(Vec2{4, 14} + up, {6, 25 + up.y}, 2.2f), Hex(0x8A6A4A));
        p.Part(Shape::Ellipse(Vec2{0, 5} + up, {15, 12}), c.skin);
        if (c.kind == Kind::Dragon) {
            p.Flat(Shape::Ellipse(Vec2{3, 9} + up, {9, 6}), c.accent);
        }
        // The near wing comes after the body and before the head, which therefore stays visible
        // whatever the wing angle.
        p.Part(Wing(c.kind, shoulder, wingScale * 0.85f, sideAngle, true), wingColor);
        WingRibs(p, c.kind, shoulder, wingScale * 0.85f, sideAngle, true, ribColor);
        FlierHead(p, c, view, Vec2{14, -8} + up);
        return;
    }
    const bool front = view == View::Front;
    const Vec2 shoulder{9, -2};
    for (const float s : {-1.0f, 1.0f}) {
        // The shoulder is mirrored by hand because Wing mirrors the outline but not the position
        // it is given.
        const Vec2 sh{s * shoulder.x, shoulder.y + up.y};
        p.Part(Wing(c.kind, sh, wingScale, angle, s < 0),
               front ? wingColor : Darker(wingColor, 0.12f));
        WingRibs(p, c.kind, sh, wingScale, angle, s < 0, ribColor);
    }
    // The tail shows from behind only, and it is drawn ahead of the body so that the body covers
    // its root.
    if (tail && !front) {
        p.Part(Shape::Capsule(Vec2{0, 14} + up, {3, 30}, 2.6f), c.skin);
        p.Part(Shape::Polygon({{3, 28}, {8, 34}, {-1, 35}}),
               c.kind == Kind::Imp ? Hex(0x3A1010) : c.skin);
    }
    for (const float s : {-1.0f, 1.0f}) {
        p.Part(Shape::Capsule(Vec2{s * 5, 14} + up, Vec2{s * 6, 24} + up, 2.2f), Hex(0x8A6A4A));
    }
    p.Part(Shape::Ellipse(Vec2{0, 5} + up, {13, 14}), c.skin);
    if (front && (c.kind == Kind::Dragon || c.kind == Kind::Imp || c.kind == Kind::Bat)) {
        p.Flat(Shape::Ellipse(Vec2{0, 8} + up, {7.5f, 8}),
               c.kind == Kind::Bat ? Lighter(c.skin, 0.15f) : c.accent);
    }
    // The vulture's head sits 3 units higher to leave room for the ruff beneath it.
    FlierHead(p, c, view, Vec2{0, c.kind == Kind::Vulture ? -14.0f : -11.0f} + up);
}

// ---- Beasts ---------------------------------------------------------------------------------

void ScorpionTail(Painter& p, const Creature& c, const std::vector<Vec2>& joints) {
    // Joints run from root to tip and must not be empty, as back() is taken below. With the five
    // joints used here the radii fall from 5.5 to 3.5, and each segment overlaps the one before
    // it.
    for (std::size_t i = 0; i < joints.size(); ++i) {
        p.Part(Shape::Circle(joints[i], 5.5f - static_cast<float>(i) * 0.5f),
               i % 2 == 0 ? c.skin : Darker(c.skin, 0.08f));
    }
    const Vec2 tip = joints.back();
    // The sting hangs 9 units below the last joint, so it points down from a tail that curls
    // upwards.
    p.Part(Shape::Polygon({tip + Vec2{-3, -2}, tip + Vec2{3, -2}, tip + Vec2{1, 9}}), c.accent);
}

// Uses phase and bob as WalkerBody does. Each view draws scorpions in a branch of their own, and
// unknown beasts share the hound's shapes apart from its tail and a few tints.
void BeastBody(Painter& p, const Creature& c, View view, float bob, float phase) {
    const Vec2 up{0, bob};
    const Color leg = Darker(c.skin, 0.12f);
    const bool lizard = c.kind == Kind::Lizard;
    const bool scorpion = c.kind == Kind::Scorpion;
    if (view == View::Side) {
        const float swing = 7.0f * phase;
        // A lizard's legs run from 16 to 33 instead of 12 to 37, which keeps its body close to the
        // ground.
        const float hip = lizard ? 16.0f : 12.0f;
        const float foot = lizard ? 33.0f : 37.0f;
        // Far legs (darker), opposite phase.
        if (scorpion) {
            for (int i = 0; i < 3; ++i) {
                const float x = -12.0f + 10.0f * static_cast<float>(i);
                // Neighbouring legs swing in opposite directions, and the near legs below use the
                // reversed sign, so a near leg moves against its far twin.
                const float sw = (i % 2 == 0 ? 1.0f : -1.0f) * swing * 0.6f;
                p.Part(Shape::Capsule(Vec2{x, 14} + up, {x - 5 - sw, 34}, 2.0f),
                       Darker(c.cloth, 0.35f));
            }
        } else {
            // Diagonal legs move together as in a trot. At phase 1 the near front foot is at 20
            // and the far hind foot at -8, both forward, while the far front foot at 6 and the
            // near hind foot at -22 are back.
            p.Part(Shape::Capsule(Vec2{13, hip} + up, {13 - swing, foot}, 3.6f),
                   Darker(leg, 0.35f));
            p.Part(Shape::Capsule(Vec2{-15, hip} + up, {-15 + swing, foot}, 3.6f),
                   Darker(leg, 0.35f));
        }
        // Tail.
        if (c.kind == Kind::Hound) {
            p.Part(Shape::Capsule(Vec2{-22, 2} + up, Vec2{-34, -10 + 2 * phase} + up, 4.0f),
                   c.skin);
        } else if (lizard) {
            // The tip leaves out the bob and so drags along the ground, moving between 19 and 25
            // as the phase changes.
            p.Part(
                Shape::Polygon({Vec2{-18, 9} + up, Vec2{-46, 22 + 3 * phase}, Vec2{-18, 17} + up}),
                c.skin);
        } else if (scorpion) {
            // The joints go back, up and then forward again, ending above the body at x = -11 with
            // the sting over it.
            ScorpionTail(p, c,
                         {Vec2{-20, 8} + up, Vec2{-28, -2} + up, Vec2{-28, -13} + up,
                          Vec2{-21, -21} + up, Vec2{-11, -23} + up});
        } else {
            p.Part(Shape::Capsule(Vec2{-22, 6} + up, Vec2{-34, 0} + up, 3.5f), c.skin);
        }
        const Shape body = lizard     ? Shape::Ellipse(Vec2{-2, 12} + up, {24, 9})
                           : scorpion ? Shape::Ellipse(Vec2{-2, 12} + up, {20, 10})
                                      : Shape::Ellipse(Vec2{-2, 6} + up, {23, 12});
        p.Part(body, c.skin);
        // Cut to the body, so that the belly patch follows its lower edge.
        p.Flat(Shape::Ellipse(Vec2{-2, lizard ? 17.0f : 13.0f} + up, {lizard ? 18.0f : 16.0f, 4})
                   .Intersect(body),
               c.kind == Kind::Hound ? Darker(c.skin, 0.2f) : c.accent);
        if (scorpion) {
            for (float x = -14; x <= 10; x += 6) {
                p.Flat(Shape::Box(Vec2{x, 9} + up, {0.7f, 8}).Intersect(body),
                       Darker(c.skin, 0.25f));
            }
            for (int i = 0; i < 3; ++i) {
                const float x = -8.0f + 10.0f * static_cast<float>(i);
                const float sw = (i % 2 == 0 ? -1.0f : 1.0f) * swing * 0.6f;
                p.Part(Shape::Capsule(Vec2{x, 16} + up, {x - 3 - sw, 36}, 2.2f), c.cloth);
            }
            p.Part(Shape::Capsule(Vec2{14, 12} + up, Vec2{26, 6} + up, 2.6f), c.skin);
            // The notch covers x from 33 to 41 and the claw ends at 38, so the cut is open at the
            // front and forms a pincer.
            p.Part(Shape::Ellipse(Vec2{31, 4} + up, {7, 5})
                       .Subtract(Shape::Box(Vec2{37, 4} + up, {4, 1.2f})),
                   c.skin);
            p.Part(Shape::Circle(Vec2{17, 10} + up, 7), c.skin);
            p.Eye(Vec2{20, 7} + up, 2.0f, {1, 0}, c.eye, false);
            return;
        }
        // Near legs reach 1 unit lower than the far ones, which places them closer to the viewer.
        p.Part(Shape::Capsule(Vec2{13, hip} + up, {13 + swing, foot + 1}, 3.8f), leg);
        p.Part(Shape::Capsule(Vec2{-15, hip} + up, {-15 - swing, foot + 1}, 3.8f), leg);
        for (const float x : {13 + swing, -15 - swing}) {
            p.Part(Shape::Ellipse({x + 2, foot + 3}, {4.5f, 2.6f}), Darker(leg, 0.2f));
        }
        if (lizard) {
            const Vec2 h = Vec2{26, 6} + up;
            p.Part(Shape::Ellipse(h, {12, 7}), c.skin);
            p.Part(Shape::Circle(h + Vec2{-1, -5}, 4.2f), c.skin);
            p.Eye(h + Vec2{-1, -5.5f}, 2.6f, {1, 0.2f}, c.eye, false);
            p.Flat(Shape::Capsule(h + Vec2{5, 3}, h + Vec2{11, 2}, 0.7f), kLine);
            return;
        }
        // Hounds and unknown beasts arrive here; ear, skull, muzzle and nose are stacked in that
        // order.
        const Vec2 h = Vec2{22, -6} + up;
        p.Part(Shape::Polygon({h + Vec2{-6, -6}, h + Vec2{-2, -18}, h + Vec2{2, -7}}),
               Darker(c.skin, 0.2f));
        p.Part(Shape::Ellipse(h, {11, 9.5f}), c.skin);
        p.Part(Shape::Box(h + Vec2{10, 3}, {7, 4.5f}, 3), Lighter(c.skin, 0.08f));
        p.Flat(Shape::Circle(h + Vec2{16, 1}, 2.2f), kLine);
        p.Flat(Shape::Capsule(h + Vec2{8, 7.5f}, h + Vec2{15, 7}, 0.7f), kLine);
        p.Eye(h + Vec2{3, -2}, 2.8f, {1, 0}, c.eye, true);
        return;
    }
    const bool front = view == View::Front;
    const float lift = 2.5f * phase;
    if (scorpion) {
        // From the front the tail rises behind the body and is painted first; from the back it is
        // nearest to the viewer and is painted last.
        if (front) {
            ScorpionTail(p, c,
                         {Vec2{0, 0} + up, Vec2{0, -9} + up, Vec2{2, -18} + up, Vec2{6, -25} + up,
                          Vec2{9, -28} + up});
        }
        for (const float s : {-1.0f, 1.0f}) {
            for (int i = 0; i < 3; ++i) {
                const float y = 10.0f + 5.0f * static_cast<float>(i);
                // The sign depends on both leg and side, so the outer two legs on one side move
                // with the middle leg on the other, as insects walk.
                const float l = (i % 2 == 0 ? 1.0f : -1.0f) * s * lift;
                p.Part(Shape::Capsule(Vec2{s * 12, y} + up, {s * 25, y + 12 + l}, 2.0f), c.cloth);
            }
        }
        p.Part(Shape::Ellipse(Vec2{0, 12} + up, {16, 12}), c.skin);
        if (!front) {
            ScorpionTail(p, c,
                         {Vec2{0, 18} + up, Vec2{0, 10} + up, Vec2{0, 1} + up, Vec2{-2, -8} + up,
                          Vec2{-3, -15} + up});
            return;
        }
        for (const float s : {-1.0f, 1.0f}) {
            p.Part(Shape::Capsule(Vec2{s * 10, 12} + up, Vec2{s * 20, 4 - lift * s} + up, 2.6f),
                   c.skin);
            // The claw follows its arm through the same lift term. The notch is centred near its
            // top edge, so this pincer opens upwards.
            p.Part(Shape::Ellipse(Vec2{s * 24, -1 - lift * s} + up, {6, 7})
                       .Subtract(Shape::Box(Vec2{s * 24, -7 - lift * s} + up, {1.2f, 4})),
                   c.skin);
        }
        for (const float s : {-1.0f, 1.0f}) {
            p.Eye(Vec2{s * 4, 6} + up, 2.2f, {0, 0.4f}, c.eye, false);
        }
        return;
    }
    // Hound and lizard, seen head-on or from behind.
    for (const float s : {-1.0f, 1.0f}) {
        const float footY = (lizard ? 31.0f : 37.0f) + s * lift;
        // Lizard legs splay from 14 out to 23, while a hound's drop almost straight from 9 to 10.
        const Vec2 hip = lizard ? Vec2{s * 14, 14} : Vec2{s * 9, 16};
        const Vec2 foot = lizard ? Vec2{s * 23, footY} : Vec2{s * 10, footY};
        p.Part(Shape::Capsule(hip + up, foot, 4.0f), leg);
        p.Part(Shape::Ellipse(foot + Vec2{0, 2}, {5, 3}), Darker(leg, 0.2f));
    }
    if (!front) {
        if (lizard) {
            // The tail tip ignores the bob and sways by 2 units to either side.
            p.Part(Shape::Polygon({Vec2{-6, 16} + up, Vec2{6, 16} + up, Vec2{2 * phase, 44}}),
                   c.skin);
        }
        p.Part(Shape::Ellipse(Vec2{0, 8} + up, lizard ? Vec2{15, 11} : Vec2{16, 14}), c.skin);
        if (c.kind == Kind::Hound) {
            p.Part(Shape::Capsule(Vec2{0, 2} + up, Vec2{3 * phase, -14} + up, 4.2f), c.skin);
        }
        const Vec2 h = Vec2{0, lizard ? -4.0f : -10.0f} + up;
        if (c.kind == Kind::Hound) {
            for (const float s : {-1.0f, 1.0f}) {
                p.Part(Shape::Polygon(
                           {h + Vec2{s * 5, -4}, h + Vec2{s * 12, -18}, h + Vec2{s * 12, -2}}),
                       Darker(c.skin, 0.2f));
            }
        }
        p.Part(Shape::Ellipse(h, lizard ? Vec2{9, 6} : Vec2{10, 9}), Darker(c.skin, 0.05f));
        return;
    }
    p.Part(Shape::Ellipse(Vec2{0, 12} + up, lizard ? Vec2{16, 9} : Vec2{15, 13}),
           Darker(c.skin, 0.1f));
    if (lizard) {
        const Vec2 h = Vec2{0, 4} + up;
        p.Part(Shape::Ellipse(h, {14, 9}), c.skin);
        for (const float s : {-1.0f, 1.0f}) {
            p.Part(Shape::Circle(h + Vec2{s * 8, -6}, 4.5f), c.skin);
            p.Eye(h + Vec2{s * 8, -6.5f}, 2.8f, {0, 0.3f}, c.eye, false);
        }
        p.Flat(Shape::Capsule(h + Vec2{-7, 4}, h + Vec2{7, 4}, 0.7f), kLine);
        // The tongue is 5 units long in the middle frame and 7 in the outer two, so it flicks
        // during the walk.
        p.Flat(Shape::Capsule(h + Vec2{0, 4}, h + Vec2{0, 9 + 2 * std::abs(phase)}, 0.8f),
               Hex(0xE2556B));
        return;
    }
    const Vec2 h = Vec2{0, -8} + up;
    // Ears first, so the skull hides their lower corners; the glowing eyes close the drawing so
    // that their halos fall on the fur.
    for (const float s : {-1.0f, 1.0f}) {
        p.Part(Shape::Polygon({h + Vec2{s * 5, -6}, h + Vec2{s * 13, -20}, h + Vec2{s * 13, -3}}),
               Darker(c.skin, 0.2f));
    }
    p.Part(Shape::Circle(h, 12.5f), c.skin);
    p.Part(Shape::Ellipse(h + Vec2{0, 7}, {7.5f, 5.5f}), Lighter(c.skin, 0.12f));
    p.Flat(Shape::Ellipse(h + Vec2{0, 4.5f}, {2.6f, 2}), kLine);
    p.Flat(Shape::Capsule(h + Vec2{-3.5f, 10}, h + Vec2{3.5f, 10}, 0.7f), kLine);
    for (const float s : {-1.0f, 1.0f}) {
        p.Eye(h + Vec2{s * 5.5f, -3}, 2.9f, {0, 0.4f}, c.eye, true);
    }
}

// ---- Slimes ---------------------------------------------------------------------------------

void BlobBody(Painter& p, const Creature& c, View view, int frame) {
    // Width and height change against each other, so the blob seems to keep its volume: 1.14 x
    // 0.86 is about 0.98 and 0.9 x 1.12 about 1.01. The frame has to be 0 to 2.
    const Vec2 squash[3] = {{1.14f, 0.86f}, {1.0f, 1.0f}, {0.9f, 1.12f}};
    const float lift[3] = {0.0f, -1.5f, -5.0f};
    const Vec2 k = squash[frame];
    const float ground = 38.0f + lift[frame];
    const float rx = 25.0f * k.x;
    const float ry = 25.0f * k.y;
    const float lean = view == View::Side ? 3.0f : 0.0f;
    // The ellipse would end 2 units below the ground line and the box cuts it there, leaving a
    // flat base. Growing the result afterwards pushes the whole edge out by 1.5.
    const Shape body = Shape::Ellipse({lean, ground - ry + 2}, {rx, ry})
                           .Intersect(Shape::Box({0, ground - 40}, {40, 40}))
                           .Grown(1.5f);
    // A slightly larger dark copy underneath serves as the outline. The body above it has 0.94
    // opacity, so a little of the dark shows through.
    p.Flat(body.Grown(0.9f), kLine);
    p.Flat(body,
           Paint::Radial({lean - rx * 0.3f, ground - ry * 1.4f}, ry * 2.1f, Lighter(c.skin, 0.35f),
                         Darker(c.cloth, 0.1f)),
           0.94f);
    p.Flat(Shape::Ellipse({lean - rx * 0.35f, ground - ry * 1.45f}, {rx * 0.28f, ry * 0.16f}),
           WithAlpha(kWhite, 0.75f));
    p.Flat(Shape::Circle({lean + rx * 0.45f, ground - ry * 0.55f}, 2.2f),
           WithAlpha(c.accent, 0.8f));
    p.Flat(Shape::Circle({lean - rx * 0.5f, ground - ry * 0.4f}, 1.5f), WithAlpha(c.accent, 0.8f));
    if (view == View::Back) {
        return;
    }
    // Tied to the squashed height, so the face moves with the body: about 17.6 in the flat frame
    // and 6.4 in the stretched one.
    const float eyeY = ground - ry * 0.95f;
    if (view == View::Side) {
        p.Eye({lean + rx * 0.55f, eyeY}, 4.2f, {0.9f, 0.2f}, c.eye, false);
        p.Flat(Shape::Ellipse({lean + rx * 0.7f, eyeY + 8}, {3, 1.8f}), Hex(0x1E3A1E));
        return;
    }
    for (const float s : {-1.0f, 1.0f}) {
        p.Eye({s * 8.5f, eyeY}, 4.4f, {0, 0.4f}, c.eye, false);
    }
    // The box removes what lies above eyeY + 8.6 from an ellipse centred at eyeY + 9, which leaves
    // a smile with a flat top.
    p.Flat(Shape::Ellipse({0, eyeY + 9}, {5, 2.6f}).Subtract(Shape::Box({0, eyeY + 7}, {6, 1.6f})),
           Hex(0x1E3A1E));
}

// Matches exact lower-case words; anything else, including an empty string, gives the front view.
View ViewOf(std::string_view facing) {
    if (facing == "back")
        return View::Back;
    if (facing == "left" || facing == "right")
        return View::Side;
    return View::Front;
}

}  // namespace

Image MonsterArt::Draw(std::string_view name, bool flying, std::string_view facing, int frame) {
    const Creature c = CreatureOf(name, flying);
    const View view = ViewOf(facing);
    // Out-of-range frames are pulled to the nearest valid one, since the flier and slime painters
    // index tables with this value.
    const int f = std::clamp(frame, 0, 2);
    const float phase = static_cast<float>(f - 1);
    // The body is highest in the middle frame, when the legs pass beneath it, and lower when they
    // are apart.
    const float bob = f == 1 ? -1.5f : 0.5f;
    Image body(kSize, kSize);
    Painter p(body, c);
    switch (c.plan) {
        case Plan::Blob:
            BlobBody(p, c, view, f);
            break;
        case Plan::Walker:
            WalkerBody(p, c, view, bob, phase);
            break;
        case Plan::Flier:
            FlierBody(p, c, view, f);
            break;
        case Plan::Beast:
            BeastBody(p, c, view, bob, phase);
            break;
    }
    // Runs on the finished creature, so the rim follows the joint silhouette rather than the
    // separate parts.
    AddOutline(body, WithAlpha(kLine, 0.95f), 1.8f);
    if (facing == "left") {
        // Flipping the whole picture keeps all side-view coordinates written for one direction;
        // "right" is used as drawn.
        body = FlippedX(body);
    }
    // The ground shadow gets a picture of its own, so it can be blurred before the sharp creature
    // is laid over it. Its canvas leaves out the creature's size, and fliers cast a smaller,
    // fainter shadow.
    Image out(kSize, kSize);
    Canvas ground(out, {kSize * 0.5f, kSize * 0.5f - 2}, 1.45f);
    const bool flies = c.plan == Plan::Flier;
    ground.Fill(Shape::Ellipse({0, flies ? 42.0f : 40.0f}, flies ? Vec2{14, 4} : Vec2{24, 6}),
                Hex(0x000000, flies ? 0.18f : 0.28f));
    Blur(out, 2);
    DrawImage(out, body, 0, 0);
    return out;
}

Image MonsterArt::Ghost(int frame) {
    const int f = std::clamp(frame, 0, 2);
    // The ghost climbs 4 units per frame, and adding this to each shape moves the figure as one.
    const float rise = -4.0f * static_cast<float>(f);
    Image body(kSize, kSize);
    Canvas c(body, {kSize * 0.5f, kSize * 0.5f}, 1.45f);
    // A circle for the head joined to a box of the same half width, 21, makes a dome with straight
    // sides that ends at y = 24.
    Shape sheet = Shape::Circle({0, -8 + rise}, 21).Union(Shape::Box({0, 8 + rise}, {21, 16}));
    // Four bites in the hem, starting at x = -15.75 and 10.5 apart. They shift by 3 units per
    // frame, so the cloth seems to ripple.
    for (int i = 0; i < 4; ++i) {
        const float x = -15.75f + 10.5f * static_cast<float>(i) + 3.0f * static_cast<float>(f);
        sheet = sheet.Subtract(Shape::Circle({x, 27 + rise}, 4.6f));
    }
    c.Fill(sheet.Grown(6), Hex(0xBFE8FF, 0.25f));
    // Has to come while the halo is the only thing in the picture; the sheet and face drawn
    // afterwards stay crisp.
    Blur(body, 4);
    c.Fill(sheet.Grown(1.0f), Hex(0x5A6A88, 0.9f));
    c.Fill(sheet, Paint::Vertical(Hex(0xFFFFFF, 0.95f), Hex(0xD8E6F5, 0.8f)));
    for (const float s : {-1.0f, 1.0f}) {
        c.Fill(Shape::Ellipse({s * 7, -9 + rise}, {3.6f, 5}), Hex(0x2A2F45));
        c.Fill(Shape::Circle({s * 7 - 1, -11 + rise}, 1.2f), kWhite);
    }
    // The mouth opens wider as the ghost rises, from 4.2 to 6.2 in half height.
    c.Fill(Shape::Ellipse({0, 3 + rise}, {3.4f, 4.2f + static_cast<float>(f)}), Hex(0x2A2F45));
    // Each hand turns about its own centre, with opposite angles so that the two mirror each
    // other.
    c.Fill(Shape::Ellipse({-24, 4 + rise}, {5, 3}).Rotated(-30, {-24, 4 + rise}),
           Hex(0xF4F9FF, 0.9f));
    c.Fill(Shape::Ellipse({24, 4 + rise}, {5, 3}).Rotated(30, {24, 4 + rise}), Hex(0xF4F9FF, 0.9f));
    return body;
}

}  // namespace assetgen
