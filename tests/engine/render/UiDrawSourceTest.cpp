// The UI walker without a GPU: what it puts in the draw list, in which order, where on the
// target, with which texture and clipping; images, fills, masks, particles and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "UiDrawSupport.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Log.h"
#include "engine/ui/RectMask.h"

namespace engine::test {
namespace {

// Builds small UI trees, lets the walker turn them into a draw list and compares what comes out:
// order, box, colour, texture, clip and area. The UiDrawTest helpers make canvases, rectangles,
// images and texts, and DrawUi returns the drawn items. The fixture's list and walker hold the
// vertices and counts of the latest DrawUi call, so tests read them before drawing again. Where
// DrawUi gets no size, the expected boxes assume a 1080 x 1920 target with the canvas centre at
// (540, 960) and y growing upwards. UiDrawText adds a font and skips its tests without it.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kYellow{1, 1, 0, 1};
constexpr Color kMagenta{1, 0, 1, 1};

void ExpectBox(const Rect& box, Rect expected, float tolerance = 0.01f) {
    EXPECT_NEAR(box.min.x, expected.min.x, tolerance);
    EXPECT_NEAR(box.min.y, expected.min.y, tolerance);
    EXPECT_NEAR(box.max.x, expected.max.x, tolerance);
    EXPECT_NEAR(box.max.y, expected.max.y, tolerance);
}

// Colours as 0xRRGGBB, to compare orders of drawing.
int Code(const std::array<int, 4>& rgba) {
    // Alpha is left out, so colours that differ only in alpha get the same code. Opaque red gives
    // 0xFF0000.
    return (rgba[0] << 16) | (rgba[1] << 8) | rgba[2];
}

// The casts truncate, which is exact for channels of 0 and 1 such as the constants above. A
// channel of 0.5 would give 127, while drawn items carry 128.
int Code(Color c) {
    return Code(std::array<int, 4>{static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                                   static_cast<int>(c.b * 255), 255});
}

// Keeps the order of the items, so comparing the result with a list checks order and number at
// once.
std::vector<int> Colours(const std::vector<DrawnItem>& items) {
    std::vector<int> codes;
    for (const DrawnItem& item : items) {
        codes.push_back(Code(item.rgba));
    }
    return codes;
}

// Blue comes first because the layer decides before the order of creation. Within the front canvas
// a parent precedes its child, red then green. The nested canvas waits until its root canvas is
// done, so yellow follows magenta although it stands earlier in the tree.
TEST_F(UiDrawTest, CanvasesDrawByLayerThenTreeOrderAndNestedCanvasesInTheirOwnTurn) {
    // Layers are named from the back to the front: what is on "Back" is drawn first and ends up
    // underneath.
    Ui().SetSortingLayers({"Back", "Front"});
    Canvas* front = MakeCanvas("Front");
    front->SetSortingLayerName("Front");
    Image* parent = MakeImage("Parent", &front->GetObject(), {100, 100}, {}, kRed);
    MakeImage("Child", &parent->GetObject(), {50, 50}, {}, kGreen);
    LayoutRect* nestedRect = MakeRect("Nested", &front->GetObject(), {100, 100});
    nestedRect->GetObject().AddComponent<Canvas>();  // no layer: after its root canvas
    MakeImage("InNested", &nestedRect->GetObject(), {10, 10}, {}, kYellow);
    MakeImage("Later", &front->GetObject(), {100, 100}, {}, kMagenta);
    Canvas* back = MakeCanvas("Back");  // enabled later, but on the lower layer
    back->SetSortingLayerName("Back");
    MakeImage("Background", &back->GetObject(), {100, 100}, {}, kBlue);

    EXPECT_EQ(Colours(DrawUi()), (std::vector<int>{Code(kBlue), Code(kRed), Code(kGreen),
                                                   Code(kMagenta), Code(kYellow)}));
}

struct PlaceCase {
    const char* what;
    int targetWidth;
    int targetHeight;
    bool overlay;  // a canvas without a camera, on a 1080 x 1920 UI screen
    Vec2 pivot;
    // Euler angles in degrees; the cases turn about z alone, which keeps the rectangle in the
    // picture's plane.
    Vec3 eulerZ;
    // Lowest and highest corner in target pixels, with y counted from the bottom.
    Rect expected;
};

class UiDrawPlace : public UiDrawTest, public ::testing::WithParamInterface<PlaceCase> {};

// A 200 x 100 rectangle whose pivot sits 100 right of and 300 below the canvas centre.
TEST_P(UiDrawPlace, ImagesLandWhereTheirRectanglesAreOnTheTarget) {
    const PlaceCase& c = GetParam();
    Canvas* canvas = MakeCanvas("MainCanvas", !c.overlay);
    Image* image = MakeImage("Box", &canvas->GetObject(), {200, 100}, {}, kRed);
    LayoutRect* rect = image->Rect();
    rect->SetPivot(c.pivot);
    // On the 1080 x 1920 design this puts the pivot at 540 + 100 = 640 and 960 - 300 = 660. A
    // centred pivot gives the box 540..740 by 610..710; a pivot at the corner makes the box start
    // at (640, 660).
    rect->SetAnchoredPosition({100, -300});
    image->GetTransform().SetLocalEulerAngles(c.eulerZ);

    const auto items = DrawUi(c.targetWidth, c.targetHeight);
    ASSERT_EQ(items.size(), 1u);
    ExpectBox(items[0].box, c.expected);
    EXPECT_EQ(items[0].texture, nullptr) << "no sprite: the plain colour";
    EXPECT_EQ(items[0].rgba, (std::array<int, 4>{255, 0, 0, 255}));
}

// The letterboxed target is 960 high, so the scale is 960 / 1920 = 0.5, the picture is 540 wide
// and each bar (1280 - 540) / 2 = 370. The left edge lands at 370 + 540 * 0.5 = 640. The quarter
// turn swaps width and height about the pivot (640, 660), which gives 590..690 by 560..760.
INSTANTIATE_TEST_SUITE_P(
    Targets, UiDrawPlace,
    ::testing::Values(
        PlaceCase{"design size", 1080, 1920, false, {0.5f, 0.5f}, {}, {{540, 610}, {740, 710}}},
        PlaceCase{"pivot at the corner", 1080, 1920, false, {0, 0}, {}, {{640, 660}, {840, 760}}},
        PlaceCase{"half size", 540, 960, false, {0.5f, 0.5f}, {}, {{270, 305}, {370, 355}}},
        PlaceCase{"overlay canvas", 1080, 1920, true, {0.5f, 0.5f}, {}, {{540, 610}, {740, 710}}},
        // Wider than the design: the picture is 540 wide, 370 pixels in from the left.
        PlaceCase{"letterboxed", 1280, 960, false, {0.5f, 0.5f}, {}, {{640, 305}, {740, 355}}},
        PlaceCase{"turned a quarter",
                  1080,
                  1920,
                  false,
                  {0.5f, 0.5f},
                  {0, 0, 90},
                  {{590, 560}, {690, 760}}}),
    [](const auto& param) {
        // GoogleTest accepts only letters, digits and underscores in the name of a case, so the
        // spaces have to go.
        std::string name = param.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(UiDrawTest, LetterboxBarsStayClearAndTheFullShapeIsNotClipped) {
    Canvas* canvas = MakeCanvas("MainCanvas");
    Image* wide = MakeImage("Wide", &canvas->GetObject(), {4000, 100}, {}, kRed);
    auto items = DrawUi(1280, 960);
    ASSERT_EQ(items.size(), 1u);
    // The clip is x, y, width, height: the 540-pixel picture between two bars of 370.
    EXPECT_EQ(items[0].clip, (ClipRect{370, 0, 540, 960})) << "nothing reaches the bars";

    items = DrawUi(540, 960);
    ASSERT_EQ(items.size(), 1u);
    // A default ClipRect stands for no clipping, which is enough when the picture and the target
    // have the same shape.
    EXPECT_EQ(items[0].clip, ClipRect{}) << "the picture fills the target";
    // At half scale the image is 2000 pixels wide about x = 270, so its box starts at -730 and is
    // not cut to the target.
    EXPECT_LT(items[0].box.min.x, 0) << "overflow is the target's to cut";
    (void)wide;
}

// Only the first image may be drawn. The others are hidden one way each and coloured green, so the
// red channel of the single item tells which one survived.
TEST_F(UiDrawTest, WhatDoesNotShowIsNotDrawn) {
    Canvas* canvas = MakeCanvas("MainCanvas");
    SceneObject* root = &canvas->GetObject();
    MakeImage("Shown", root, {10, 10}, {}, kRed);
    MakeImage("Inactive", root, {10, 10}, {}, kGreen)->GetObject().SetActive(false);
    Image* off = MakeImage("UnderAnInactiveParent", root, {10, 10}, {}, kGreen);
    // The child is active itself; being under an inactive parent must be enough to hide it.
    MakeImage("Child", &off->GetObject(), {10, 10}, {}, kGreen);
    off->GetObject().SetActive(false);
    MakeImage("Disabled", root, {10, 10}, {}, kGreen)->SetEnabled(false);
    MakeImage("Invisible", root, {10, 10}, {}, {0, 1, 0, 0});
    // A rectangle without width has no area to draw.
    MakeImage("Flat", root, {0, 10}, {}, kGreen);
    Image* empty = MakeImage("Empty", root, {10, 10}, {}, kGreen);
    empty->SetImageType(ImageType::Filled);
    empty->SetFillAmount(0);
    MakeRect("HitOnly", root, {10, 10})->GetObject().AddComponent<HitArea>();
    MakeText("NoText", root, {10, 10}, {}, "", 20, kGreen);
    Canvas* hidden = MakeCanvas("HiddenCanvas");
    MakeImage("OnHidden", &hidden->GetObject(), {10, 10}, {}, kGreen);
    // Disabling the canvas component must hide its images, though their objects stay active.
    hidden->SetEnabled(false);

    const auto items = DrawUi();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].rgba[0], 255);
}

TEST_F(UiDrawTest, SpritesDrawFromTheirAtlasTextureWithTheirCorner) {
    auto atlas = std::make_shared<const Texture>(std::vector<std::uint8_t>(64 * 64 * 4, 255), 64,
                                                 64, "atlas.png");
    // The rectangle is x, y, width, height in atlas pixels from the top left. In a 64-pixel atlas
    // u runs from 16 / 64 = 0.25 to 32 / 64 = 0.5, and v from 0 at the sprite's top to 32 / 64 =
    // 0.5 at its bottom.
    auto sprite = std::make_shared<const Sprite>("unit", atlas, PixelRect{16, 0, 16, 32});
    Canvas* canvas = MakeCanvas("MainCanvas");
    Image* image = MakeImage("Unit", &canvas->GetObject(), {100, 100}, {}, {1, 1, 1, 0.5f});
    image->SetSprite(sprite);

    const auto items = DrawUi();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].texture, atlas.get());
    // 0.5 * 255 = 127.5, which rounds up to 128.
    EXPECT_EQ(items[0].rgba[3], 128) << "the image's alpha";
    // Vertices 0 and 2 are opposite corners of the quad, so these two fix both texture ranges.
    const Vertex& bottomLeft = list.Vertices()[0];
    const Vertex& topRight = list.Vertices()[2];
    EXPECT_FLOAT_EQ(bottomLeft.u, 0.25f);
    EXPECT_FLOAT_EQ(bottomLeft.v, 0.5f) << "the sprite's bottom edge";
    EXPECT_FLOAT_EQ(topRight.u, 0.5f);
    EXPECT_FLOAT_EQ(topRight.v, 0.0f) << "the top row of the atlas";
}

TEST_F(UiDrawTest, ASpriteWithAnOutlineDrawsOnlyInsideIt) {
    auto atlas = std::make_shared<const Texture>(std::vector<std::uint8_t>(64 * 64 * 4, 255), 64,
                                                 64, "atlas.png");
    // The sprite is not const here, because its outline is set after it is made.
    auto sprite = std::make_shared<Sprite>("ring", atlas, PixelRect{0, 0, 32, 32});
    // A diamond: half the square.
    sprite->SetOutline({{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}});
    Canvas* canvas = MakeCanvas("MainCanvas");
    Image* image = MakeImage("Range", &canvas->GetObject(), {200, 200}, {}, {1, 1, 1, 1});
    image->SetSprite(sprite);

    auto items = DrawUi();
    ASSERT_EQ(items.size(), 1u);
    // Outline points are fractions of the sprite's rectangle. This diamond covers half of it:
    // 20000 of 40000 square pixels.
    EXPECT_NEAR(items[0].area, 0.5f * 200 * 200, 1.0f);
    ExpectBox(items[0].box, {{440, 860}, {640, 1060}});
    // Vertex 1 is the outline's second point, (1, 0.5): x = 440 + 200 = 640. The sprite takes up
    // 32 of 64 texels, so u = 32 / 64 = 0.5 and v = 16 / 64 = 0.25.
    const Vertex& right = list.Vertices()[1];
    EXPECT_FLOAT_EQ(right.x, 640);
    EXPECT_FLOAT_EQ(right.u, 0.5f) << "texture coordinates follow the outline";
    EXPECT_FLOAT_EQ(right.v, 0.25f);

    image->SetImageType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillAmount(0.5f);
    items = DrawUi();
    ASSERT_EQ(items.size(), 1u);
    // Half of the square is 100 x 200 = 20000. A half cut out of the diamond would be only 10000,
    // so the fill must ignore the outline.
    EXPECT_NEAR(items[0].area, 0.5f * 200 * 200, 1.0f) << "a partial fill draws its own shape";
}

// A range circle's sprite: an octagon round it, its middle at alpha 41/255 inside a diamond.
// Drawn at colour alpha 3/255 a texel of 41 moves a pixel by 0.48 of a level, which rounds
// back; at 4/255 by 0.64, which shows.
TEST_F(UiDrawTest, AFaintlyDrawnImageLeavesItsFaintMiddleOutAndAVisibleOneDrawsWhole) {
    auto atlas = std::make_shared<const Texture>(std::vector<std::uint8_t>(64 * 64 * 4, 255), 64,
                                                 64, "atlas.png");
    auto sprite = std::make_shared<Sprite>("range", atlas, PixelRect{0, 0, 32, 32});
    const std::vector<Vec2> octagon{{0.3f, 0}, {0.7f, 0}, {1, 0.3f}, {1, 0.7f},
                                    {0.7f, 1}, {0.3f, 1}, {0, 0.7f}, {0, 0.3f}};
    sprite->SetOutline(octagon);
    // The second argument is the highest alpha inside the diamond, 41 / 255 = 0.16078, given
    // slightly rounded up.
    sprite->SetFaintInterior({{0.5f, 0.1f}, {0.9f, 0.5f}, {0.5f, 0.9f}, {0.1f, 0.5f}}, 0.1608f);
    // The ring is the mesh between the outline and the diamond; without it the faint cases below
    // would have nothing to compare with.
    ASSERT_FALSE(sprite->Ring().Empty());
    Canvas* canvas = MakeCanvas("MainCanvas");
    Image* image = MakeImage("Range", &canvas->GetObject(), {200, 200}, {}, {1, 1, 1, 1});
    image->SetSprite(sprite);
    // The unit square less four corner triangles with legs of 0.3: 1 - 4 * 0.045 = 0.82.
    const float octagonArea = 1 - 4 * 0.5f * 0.3f * 0.3f;
    // Half the product of the diagonals, 0.8 * 0.8 / 2 = 0.32.
    const float diamondArea = 2 * 0.4f * 0.4f;

    struct Case {
        float opacity;
        bool ringOnly;
    };
    // The opacity is rounded to whole levels before it meets the texture's alpha. 0.0137 * 255 =
    // 3.49 becomes 3, and 3 * 0.1608 = 0.48 stays under half a level. Without that rounding it
    // would be 3.49 * 0.1608 = 0.56 and count as visible. 0.0139 * 255 = 3.54 becomes 4 and gives
    // 0.64.
    const Case cases[] = {
        {0.001f, true},    // rounds to 0/255
        {0.01f, true},     // 3/255: a hidden range
        {0.0137f, true},   // still 3/255
        {0.0139f, false},  // 4/255
        {0.02f, false},   {0.5f, false}, {1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        image->SetColor({1, 1, 1, c.opacity});
        const auto items = DrawUi();
        ASSERT_EQ(items.size(), 1u);
        const DrawItem& item = list.Items()[0];
        // The ring covers (0.82 - 0.32) * 40000 = 20000 square pixels, the whole octagon 32800.
        // The vertex and index counts show which mesh was used.
        if (c.ringOnly) {
            EXPECT_EQ(item.vertexCount, sprite->Ring().points.size());
            EXPECT_EQ(item.indexCount, sprite->Ring().indices.size());
            EXPECT_NEAR(items[0].area, (octagonArea - diamondArea) * 200 * 200, 1.0f);
        } else {
            EXPECT_EQ(item.vertexCount, octagon.size()) << "drawn whole, within its outline";
            EXPECT_NEAR(items[0].area, octagonArea * 200 * 200, 1.0f);
        }
        // Leaving out the middle must not move the outer edge, so the box is the same in each
        // case.
        ExpectBox(items[0].box, {{440, 860}, {640, 1060}});
    }

    // Without an outline the band runs out to the square.
    sprite->SetOutline({});
    image->SetColor({1, 1, 1, 0.01f});
    const auto items = DrawUi();
    ASSERT_EQ(items.size(), 1u);
    // The whole square less the diamond: (1 - 0.32) * 40000 = 27200.
    EXPECT_NEAR(items[0].area, (1 - diamondArea) * 200 * 200, 1.0f);
}

TEST(DrawListTest, FaintTexelsChangeNoPixelBelowHalfALevel) {
    struct Case {
        float opacity;
        float textureAlpha;
        bool unchanged;
    };
    // With full opacity a texel of 1/255 is a whole level and shows. With a full texel an opacity
    // of 0.4/255 rounds to 0 and does not, while 1.5/255 does. A NaN alpha must count as a change,
    // so that an image is not thinned out on an unusable value.
    const Case cases[] = {
        {0.01f, 41 / 255.0f, true},    {0.0139f, 41 / 255.0f, false}, {1, 0, true},
        {1, 1 / 255.0f, false},        {0.4f / 255, 1, true},         {1.5f / 255, 1, false},
        {0.01f, std::nanf(""), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawList::ChangesNoPixel(c.opacity, c.textureAlpha), c.unchanged)
            << c.opacity << " x " << c.textureAlpha;
    }
}

TEST_F(UiDrawTest, FilledImagesDrawOnlyTheirFilledPart) {
    struct Case {
        const char* what;
        FillMethod method;
        // The side or corner where the fill starts; its meaning depends on the method. 1 is the
        // top for Vertical, 2 the top for Radial360.
        int origin;
        float amount;
        float areaShare;
        Rect box;  // in a 200 x 200 image centred on the canvas
    };
    // The quarter turn fills the upper right quadrant, so the sweep from the top runs clockwise.
    // Half a corner sweep is 45 degrees and cuts the square along its diagonal, hence half the
    // area but the full bounding box.
    const Case cases[] = {
        {"bar from the left", FillMethod::Horizontal, 0, 0.25f, 0.25f, {{440, 860}, {490, 1060}}},
        {"bar from the top", FillMethod::Vertical, 1, 0.5f, 0.5f, {{440, 960}, {640, 1060}}},
        {"quarter turn from the top",
         FillMethod::Radial360,
         2,
         0.25f,
         0.25f,
         {{540, 960}, {640, 1060}}},
        {"half a corner sweep", FillMethod::Radial90, 0, 0.5f, 0.5f, {{440, 860}, {640, 1060}}},
        {"full", FillMethod::Radial360, 0, 1.0f, 1.0f, {{440, 860}, {640, 1060}}},
    };
    Canvas* canvas = MakeCanvas("MainCanvas");
    Image* image = MakeImage("Gauge", &canvas->GetObject(), {200, 200}, {}, kRed);
    image->SetImageType(ImageType::Filled);
    // One image serves all cases, so each sets method, origin and amount together and nothing
    // carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        const auto items = DrawUi();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_NEAR(items[0].area, c.areaShare * 200 * 200, 1.0f);
        ExpectBox(items[0].box, c.box);
    }
}

// The view covers 340..740 by 760..1160. The inner mask, shifted by 300, covers 640..1040, so the
// two share only x 640..740, a strip 100 wide.
TEST_F(UiDrawTest, MasksClipTheirSubtreeToTheOverlapOfTheirBoxes) {
    Canvas* canvas = MakeCanvas("MainCanvas");
    LayoutRect* view = MakeRect("View", &canvas->GetObject(), {400, 400});
    view->GetObject().AddComponent<RectMask>();
    // Larger than the mask on all sides, so the expected clip can come only from the mask and not
    // from the image.
    MakeImage("Content", &view->GetObject(), {1000, 1000}, {}, kRed);
    LayoutRect* inner = MakeRect("Inner", &view->GetObject(), {400, 400}, {300, 0});
    inner->GetObject().AddComponent<RectMask>();
    MakeImage("InnerContent", &inner->GetObject(), {1000, 1000}, {}, kGreen);
    // Centred at y = 660 it reaches up to 710, below the view's lower edge at 760.
    MakeImage("ScrolledAway", &view->GetObject(), {100, 100}, {0, -300}, kMagenta);
    // It spans x 540..640: still within the view, but only touching the inner mask's left edge,
    // which is not enough to be drawn.
    MakeImage("InnerScrolledAway", &inner->GetObject(), {100, 100}, {-250, 0}, kMagenta);
    MakeImage("After", &canvas->GetObject(), {10, 10}, {}, kBlue);
    // It starts at 1080 + 110 = 1190, beyond the right edge of the picture.
    MakeImage("OffScreen", &canvas->GetObject(), {100, 100}, {700, 0}, kMagenta);
    // A mask without width leaves nothing of its subtree to show.
    LayoutRect* closed = MakeRect("Closed", &canvas->GetObject(), {0, 400});
    closed->GetObject().AddComponent<RectMask>();
    MakeImage("BehindAClosedMask", &closed->GetObject(), {100, 100}, {}, kYellow);

    const auto items = DrawUi();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].clip, (ClipRect{340, 760, 400, 400}));
    EXPECT_EQ(items[1].clip, (ClipRect{640, 760, 100, 400})) << "inside both masks";
    EXPECT_EQ(items[2].clip, ClipRect{}) << "after the mask, nothing is clipped";
    // The closed mask is not counted, and the image behind it is not among the culled ones either:
    // the three are the two scrolled away and the one off screen.
    EXPECT_EQ(walker.LastCounts().masks, 2);
    EXPECT_EQ(walker.LastCounts().culled, 3) << "wholly outside their masks or the picture";
}

TEST_F(UiDrawTest, ParticlesDrawOneQuadEachWhereTheyLiveInTheirColour) {
    auto atlas = std::make_shared<const Texture>(std::vector<std::uint8_t>(64 * 64 * 4, 255), 64,
                                                 64, "effects.png");
    Canvas* canvas = MakeCanvas("MainCanvas");
    LayoutRect* at = MakeRect("Explosion", &canvas->GetObject(), {0, 0}, {200, 0});
    auto* effect = at->GetObject().AddComponent<ParticleEffect>();
    effect->burstCount = 5;
    // With no steady rate, no speed and a lifetime of 10, exactly the burst's five particles are
    // alive and still at the effect's centre when they are drawn.
    effect->rateOverTime = 0;
    effect->startSpeed = {0, 0};
    effect->startLifetime = {10, 10};
    effect->startSize = {20, 20};
    effect->startColor = {1, 0.5f, 0, 1};
    // The sprite is 32 x 16, twice as wide as high. The start size sets the height, so a particle
    // of 20 is drawn 40 wide.
    effect->sprite = std::make_shared<const Sprite>("spark", atlas, PixelRect{0, 0, 32, 16});
    // The burst comes out while a frame runs; the effect has to be set up before it.
    Frames(1);
    ASSERT_EQ(effect->Particles().size(), 5u);

    const auto items = DrawUi();
    ASSERT_EQ(items.size(), 5u);
    for (const DrawnItem& item : items) {
        // 20 units high, twice as wide as the sprite is, at the effect's centre.
        ExpectBox(item.box, {{740 - 20, 960 - 10}, {740 + 20, 960 + 10}}, 0.05f);
        EXPECT_EQ(item.texture, atlas.get());
        EXPECT_EQ(item.rgba, (std::array<int, 4>{255, 128, 0, 255}));
    }
    EXPECT_EQ(walker.LastCounts().particles, 5);

    // The particles are still within their lifetime here, so only the inactive object can keep
    // them from being drawn.
    at->GetObject().SetActive(false);
    EXPECT_TRUE(DrawUi().empty());
}

TEST(UiDrawAtlasSize, ExactForSteadyTextAndALadderForScaledText) {
    struct Case {
        float pixels;
        bool exact;
        int size;
    };
    // Exact sizes round to the nearest pixel and are kept within 1 to 512. Scaled sizes go up to
    // the next step of the ladder, 30.4 to 32 and 3 to 8, and a size already on a step stays
    // there. A text whose scale changes thus shares a few atlas sizes instead of needing one for
    // each frame.
    const Case cases[] = {{30.4f, true, 30}, {30.6f, true, 31},  {0.3f, true, 1},
                          {900, true, 512},  {30.4f, false, 32}, {32, false, 32},
                          {3, false, 8},     {500, false, 512},  {900, false, 512}};
    for (const Case& c : cases) {
        EXPECT_EQ(UiDrawSource::AtlasPixelSize(c.pixels, c.exact), c.size)
            << c.pixels << (c.exact ? " exact" : " scaled");
    }
}

class UiDrawText : public UiDrawTest {
  protected:
    void SetUp() override {
        // When the test is skipped here its body does not run, so canvas is not null in any test
        // that does.
        if (!UseBundledFont()) {
            GTEST_SKIP() << kSystemFont << " is missing (Debian package fonts-dejavu-core)";
        }
        canvas = MakeCanvas("MainCanvas");
    }
    // The box round all items. It needs at least one: at(0) throws on an empty list, which fails
    // the test instead of reading past the end.
    static Rect Union(const std::vector<DrawnItem>& items) {
        Rect all = items.at(0).box;
        for (const DrawnItem& item : items) {
            all.min = {std::min(all.min.x, item.box.min.x), std::min(all.min.y, item.box.min.y)};
            all.max = {std::max(all.max.x, item.box.max.x), std::max(all.max.y, item.box.max.y)};
        }
        return all;
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiDrawText, TextSitsCentredInItsRectangleInItsColour) {
    // A 600 x 200 box centred 300 above the canvas centre: x 240..840, y 1160..1360.
    MakeText("Title", &canvas->GetObject(), {600, 200}, {0, 300}, "HELLO", 60, kYellow);
    const auto items = DrawUi();
    ASSERT_EQ(items.size(), 5u) << "one quad per letter";
    const Rect all = Union(items);
    EXPECT_NEAR(all.Centre().x, 540, 3);
    EXPECT_NEAR(all.Centre().y, 1260, 12) << "capitals sit a little above the line's middle";
    EXPECT_GT(all.Size().y, 35) << "60-unit capitals are over half that high";
    EXPECT_LT(all.Size().y, 60);
    // The set keeps each texture pointer once, so its size is the number of atlas pages used.
    std::set<const Texture*> pages;
    for (const DrawnItem& item : items) {
        EXPECT_EQ(item.rgba, (std::array<int, 4>{255, 255, 0, 255}));
        pages.insert(item.texture);
    }
    EXPECT_EQ(pages.size(), 1u) << "one glyph page";
    // The counts belong to the latest walk and must be read before the half-size DrawUi below
    // replaces them.
    EXPECT_EQ(walker.LastCounts().texts, 1);
    EXPECT_EQ(walker.LastCounts().glyphs, 5);

    // At half the pixels the text is half as large, and sharp: on whole pixels.
    const auto half = DrawUi(540, 960);
    const Rect small = Union(half);
    EXPECT_NEAR(small.Size().y, all.Size().y / 2, 1.5f);
    // 60 units at half scale are 30 pixels, an exact atlas size. An edge on a whole pixel maps
    // texels one to one, while a fractional edge would blur them.
    EXPECT_FLOAT_EQ(half[0].box.min.x, std::round(half[0].box.min.x));
}

TEST_F(UiDrawText, AScaledTextKeepsItsProportionsThroughTheLadder) {
    Text* text = MakeText("Popup", &canvas->GetObject(), {600, 200}, {}, "HELLO", 60, kYellow);
    const Rect full = Union(DrawUi());
    // 60 * 0.37 = 22.2 pixels: the glyphs come from a ladder size and are drawn scaled, so size
    // and centre are compared with the unscaled text within small tolerances.
    text->GetTransform().SetLocalScale({0.37f, 0.37f, 1});
    const auto items = DrawUi();
    ASSERT_EQ(items.size(), 5u);
    const Rect scaled = Union(items);
    EXPECT_NEAR(scaled.Size().x, full.Size().x * 0.37f, 2.0f);
    EXPECT_NEAR(scaled.Size().y, full.Size().y * 0.37f, 1.5f);
    EXPECT_NEAR(scaled.Centre().x, 540, 2.0f);
}

TEST_F(UiDrawText, LongTextWrapsInsideItsWidth) {
    MakeText("Description", &canvas->GetObject(), {400, 600}, {},
             "merge two tanks of one kind to make a stronger one", 40, kYellow);
    const Rect all = Union(DrawUi());
    EXPECT_LE(all.Size().x, 400);
    // Two lines of 40-unit text do not reach 120 units, so this height needs at least a third.
    EXPECT_GE(all.Size().y, 3 * 40) << "several lines";
}

TEST_F(UiDrawText, AShrinkingTextFitsItsWidthDownTo85PercentOfItsSize) {
    // A 220-unit box: "100,000" at 60 units is about 240 wide; "1,000,000" would need three
    // quarters of its size.
    struct Case {
        const char* text;
        bool shrink;
        bool fits;    // the glyphs stay inside the 220-unit width
        // A lower bound, not the exact result: "100,000" needs only about 220 / 240 = 0.92 to fit,
        // while "1,000,000" would need about 0.75 and stops at kMinShrink.
        float scale;  // of the height it has unshrunk (lowest)
    };
    const Case cases[] = {
        {"100", true, true, 1.0f},                             // fits already: untouched
        {"100,000", false, false, 1.0f},                       // overflows when not asked to
        {"100,000", true, true, UiDrawSource::kMinShrink},     // shrunk to fit
        {"1,000,000", true, false, UiDrawSource::kMinShrink},  // the floor: it overflows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(c.shrink ? " shrinking" : ""));
        Text* text = MakeText(c.text, &canvas->GetObject(), {220, 100}, {}, c.text, 60, kYellow);
        // Drawn before SetShrinkToFit is called, as the reference for the unshrunk size.
        const Rect full = Union(DrawUi());
        text->SetShrinkToFit(c.shrink);
        const Rect all = Union(DrawUi());
        EXPECT_EQ(all.Size().x <= 220, c.fits) << all.Size().x;
        EXPECT_NEAR(all.Centre().x, 540, 2) << "still centred";
        // Together with the next check this keeps the height between the unshrunk one and the
        // lowest scale allowed.
        EXPECT_LE(all.Size().y, full.Size().y + 0.5f);
        EXPECT_GE(all.Size().y, full.Size().y * c.scale - 1.5f);
        // Only texts that overflowed have to get smaller. The factor 0.96 lies above the 0.92 that
        // "100,000" needs and leaves room for rounding.
        if (c.shrink && !(full.Size().x <= 220)) {
            EXPECT_LT(all.Size().x, full.Size().x * 0.96f) << "smaller";
        }
        // All cases share the canvas, so this text has to be hidden or the next Union would
        // include it.
        text->GetObject().SetActive(false);
    }
}

TEST_F(UiDrawText, AMissingFontIsReportedOnceAndItsTextsAreSkipped) {
    Text* text = MakeText("Label", &canvas->GetObject(), {400, 100}, {}, "HELLO", 40, kYellow);
    text->SetFontPath("Fonts/NoSuchFont");
    MakeImage("Panel", &canvas->GetObject(), {10, 10}, {}, kRed);
    ScopedLogCapture log;
    // Several walks, because the report must come on the first and not again. The single item each
    // time is the panel: one text without a font must not stop the rest.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(DrawUi().size(), 1u);
    }
    int mentions = 0;
    for (const auto& line : log.Lines()) {
        // A line counts only when it names both the font and the object that uses it, which is
        // what someone needs to find the wrong path.
        mentions += line.text.find("NoSuchFont") != std::string::npos &&
                            line.text.find("Label") != std::string::npos
                        ? 1
                        : 0;
    }
    EXPECT_EQ(mentions, 1) << log.Text();
}

}  // namespace
}  // namespace engine::test
