// Draw list building and batch planning on the CPU: texture table, colours, fills, opacity, layer
// order, batch merging (painter's order kept wherever items overlap) and the 16-bit index limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/BatchPlan.h"
#include "engine/render/DrawList.h"
#include "engine/render/FillGeometry.h"

namespace engine {
namespace {

// Builds small draw lists in memory and checks what comes out, with no GL context needed. The
// DrawList tests read vertices, indices, items, clips and the texture table straight from the
// list; the BatchPlan tests pass a filled list to Build and read the batches and the reordered
// vertices. A plan's vertices carry no item number, so the tests recognise a quad by its left edge
// or its colour, stepping four vertices at a time. Many quads overlap on purpose: the plan may
// move an item past another only where the two are apart, so overlap pins the order.
std::shared_ptr<const Texture> Tex() {
    return std::make_shared<const Texture>(std::vector<std::uint8_t>{1, 2, 3, 4}, 1, 1, "t");
}

// The left edge doubles as the quad's name when a plan is read back. Two of these quads overlap
// when their x values differ by 10 or less, since touching counts, so x = 0, 1, 2 gives a stack
// whose order is fixed.
Quad At(float x, int layer = 0) {
    Quad quad = Quad::FromRect(x, 0, 10, 10);
    quad.layer = layer;
    return quad;
}

// Shoelace sum: half the total of the cross products of neighbouring corners. The sign follows the
// winding, positive for counter-clockwise, so callers that accept both directions take the
// absolute value. The unit square gives (0 + 1 + 1 + 0) / 2 = 1, and a shape with no points gives
// 0.
float Area(const FillShape& shape) {
    float twice = 0;
    for (int i = 0; i < shape.count; ++i) {
        const Vec2 a = shape.points[static_cast<std::size_t>(i)];
        // The remainder joins the last point back to the first; without that closing edge the sum
        // would be wrong for most shapes.
        const Vec2 b = shape.points[static_cast<std::size_t>((i + 1) % shape.count)];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

TEST(DrawList, APolygonIsAFanOverTheQuadsSquareWithItsTextureCorner) {
    Quad quad = Quad::FromRect(100, 200, 40, 20);
    quad.uv = {0.5f, 0.0f, 1.0f, 0.5f};  // the atlas's top-right quarter
    DrawList list;
    // Polygon points are fractions of the quad with y upwards, so (0.5, 1) is the middle of its
    // top edge.
    const std::vector<Vec2> corner{{0, 0}, {1, 0}, {1, 1}, {0.5f, 1}};
    list.AddPolygon(quad, Tex(), corner);
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(list.Items()[0].vertexCount, 4);
    // Four points make two triangles, both starting from the first point; a polygon of n points
    // takes n - 2 triangles.
    EXPECT_EQ(list.Indices(), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
    // Point (0.5, 1) lands at x = 100 + 0.5 * 40 = 120 and y = 200 + 1 * 20 = 220. Its u is
    // halfway between 0.5 and 1, so 0.75, and its v is the rectangle's upper value, 0.
    const Vertex& top = list.Vertices()[3];
    EXPECT_FLOAT_EQ(top.x, 120);
    EXPECT_FLOAT_EQ(top.y, 220);
    EXPECT_FLOAT_EQ(top.u, 0.75f);
    EXPECT_FLOAT_EQ(top.v, 0.0f) << "the top of the quad is the top of its texture rectangle";
    EXPECT_FLOAT_EQ(list.Vertices()[0].v, 0.5f);

    ScopedLogCapture log;
    list.AddPolygon(quad, nullptr, std::vector<Vec2>{{0, 0}, {1, 1}});
    // One point over the limit, so this tests the exact boundary. The log check below accepts a
    // line from either of the two refused calls.
    list.AddPolygon(quad, nullptr, std::vector<Vec2>(DrawList::kMaxPolygonPoints + 1, Vec2{}));
    EXPECT_EQ(list.Items().size(), 1u) << "too few points draw nothing; too many are refused";
    EXPECT_TRUE(log.Contains("polygon")) << log.Text();
}

TEST(DrawList, SharesOneTextureEntryPerTextureAndKeepsThemUntilCleared) {
    auto a = Tex();
    auto b = Tex();
    // A weak pointer sees when the texture dies without keeping it alive itself.
    std::weak_ptr<const Texture> watch = a;
    DrawList list;
    list.AddQuad(At(0), a);
    list.AddQuad(At(1), b);
    list.AddQuad(At(2), a);
    list.AddQuad(At(3), nullptr);
    // Entry 0 is the plain colour, used by items without a texture, so real textures are numbered
    // from 1. The two textures hold the same pixels yet get separate entries: identity counts, not
    // content.
    ASSERT_EQ(list.Textures().size(), 3u);  // plain colour, a, b
    EXPECT_EQ(list.Items()[0].texture, list.Items()[2].texture);
    EXPECT_NE(list.Items()[0].texture, list.Items()[1].texture);
    EXPECT_EQ(list.Items()[3].texture, 0u);

    // From here the list holds the last strong reference to this texture, so its lifetime shows
    // exactly what the list keeps.
    a.reset();
    EXPECT_FALSE(watch.expired()) << "the list must keep its textures alive until cleared";
    list.Clear();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(list.Empty());
    // This texture had index 2 before Clear; index 1 now shows that the old entries are gone.
    list.AddQuad(At(0), b);
    EXPECT_EQ(list.Items()[0].texture, 1u) << "the texture table starts afresh after Clear";
}

TEST(DrawList, QuadVerticesCarryCornersUvAndClampedColour) {
    DrawList list;
    Quad quad = Quad::FromRect(2, 3, 4, 5);
    quad.uv = {0.25f, 0.125f, 0.75f, 0.5f};
    // Two channels lie outside 0..1 to show the clamping: 2 becomes 255 and -1 becomes 0 instead
    // of wrapping round in a byte. The half, 127.5, rounds up to 128.
    quad.color = {2.0f, -1.0f, 0.5f, 1.0f};
    list.AddQuad(quad, nullptr);
    ASSERT_EQ(list.Vertices().size(), 4u);
    // Vertices 0 and 2 are opposite corners, so together they fix the whole rectangle: (2, 3) and
    // (2 + 4, 3 + 5).
    const Vertex& bottomLeft = list.Vertices()[0];
    const Vertex& topRight = list.Vertices()[2];
    EXPECT_EQ(bottomLeft.x, 2);
    EXPECT_EQ(bottomLeft.y, 3);
    EXPECT_EQ(topRight.x, 6);
    EXPECT_EQ(topRight.y, 8);
    // v0 is the picture's top edge, so the bottom-left corner takes v1.
    EXPECT_EQ(bottomLeft.u, 0.25f);
    EXPECT_EQ(bottomLeft.v, 0.5f);
    EXPECT_EQ(topRight.u, 0.75f);
    EXPECT_EQ(topRight.v, 0.125f);
    EXPECT_EQ(bottomLeft.r, 255);
    EXPECT_EQ(bottomLeft.g, 0);
    EXPECT_EQ(bottomLeft.b, 128);
    EXPECT_EQ(bottomLeft.a, 255);
}

TEST(DrawList, FillsMapOntoTheQuadAndTexture) {
    DrawList list;
    Quad quad = Quad::FromRect(10, 20, 100, 40);
    quad.uv = {0, 0, 1, 1};
    list.AddFilledQuad(quad, nullptr, {QuadFillMethod::Horizontal, 0.25f, 1, true});
    ASSERT_EQ(list.Items().size(), 1u);
    // Taking the minimum over the vertices avoids relying on the order in which a fill emits its
    // corners.
    float minX = 1e9f;
    float minU = 1e9f;
    for (const Vertex& v : list.Vertices()) {
        minX = std::min(minX, v.x);
        minU = std::min(minU, v.u);
    }
    // A quarter of 100 is 25, so the fill spans x = 85 to 110. The texture is cut at the same
    // fraction, u = 0.75, rather than squeezed into the smaller shape.
    EXPECT_FLOAT_EQ(minX, 85.0f) << "a right-origin fill keeps the right quarter";
    EXPECT_FLOAT_EQ(minU, 0.75f);

    list.AddFilledQuad(quad, nullptr, {QuadFillMethod::Radial360, 0.0f, 0, true});
    EXPECT_EQ(list.Items().size(), 1u) << "an empty fill adds nothing";
}

TEST(DrawList, BadFillInputIsLoggedAndDrawnSafely) {
    ScopedLogCapture log;
    DrawList list;
    // NaN compares false with everything, so an ordinary range clamp can let it through; the fill
    // has to catch it by itself, and then draws nothing.
    list.AddFilledQuad(At(0), nullptr, {QuadFillMethod::Radial360, std::nanf(""), 0, true});
    EXPECT_TRUE(list.Empty());
    // A bad origin is treated more mildly than a bad amount: it is reported with its number, and
    // the quad still appears.
    list.AddFilledQuad(At(0), nullptr, {QuadFillMethod::Horizontal, 1.0f, 7, true});
    EXPECT_EQ(list.Items().size(), 1u);
    EXPECT_TRUE(log.Contains("not a number")) << log.Text();
    EXPECT_TRUE(log.Contains("fill origin 7")) << log.Text();
}

struct RadialCase {
    float amount;
    float area;
};

// GoogleTest finds this function through the argument's namespace and uses it to print the
// parameter, in place of a dump of its bytes.
void PrintTo(const RadialCase& c, std::ostream* out) {
    *out << "amount " << c.amount;
}

class RadialArea : public ::testing::TestWithParam<RadialCase> {};

// Rays from the centre at multiples of 45 degrees cut a square into eight equal triangles, so
// there the area equals the amount. In between it does not: a sixteenth of a turn covers about
// 0.052 of the square, not 0.0625. New cases should therefore stay on eighths or work out their
// own area.
TEST_P(RadialArea, AtEighthTurnsCoversThatShareOfTheSquare) {
    for (int origin = 0; origin < 4; ++origin) {
        for (bool clockwise : {true, false}) {
            const FillShape shape = FillGeometry::Shape(
                {QuadFillMethod::Radial360, GetParam().amount, origin, clockwise});
            EXPECT_NEAR(std::fabs(Area(shape)), GetParam().area, 1e-5f)
                << "origin " << origin << (clockwise ? " clockwise" : " counter-clockwise");
            // The area alone would miss a point that strays outside the square. The small
            // tolerance allows for rounding in the angle calculations.
            for (int i = 0; i < shape.count; ++i) {
                const Vec2 p = shape.points[static_cast<std::size_t>(i)];
                EXPECT_GE(p.x, -1e-6f);
                EXPECT_LE(p.x, 1 + 1e-6f);
                EXPECT_GE(p.y, -1e-6f);
                EXPECT_LE(p.y, 1 + 1e-6f);
            }
        }
    }
}

// The last two cases lie outside 0..1 and must clamp: 1.5 fills the whole square and -0.5 fills
// nothing.
INSTANTIATE_TEST_SUITE_P(Amounts, RadialArea,
                         ::testing::Values(RadialCase{0.125f, 0.125f}, RadialCase{0.25f, 0.25f},
                                           RadialCase{0.375f, 0.375f}, RadialCase{0.5f, 0.5f},
                                           RadialCase{0.875f, 0.875f}, RadialCase{1.0f, 1.0f},
                                           RadialCase{1.5f, 1.0f}, RadialCase{-0.5f, 0.0f}));

TEST(DrawList, NestedClipsIntersectAndPopRestores) {
    ScopedLogCapture log;
    DrawList list;
    list.AddQuad(At(0), nullptr);
    list.PushClip({0, 0, 100, 50});
    list.AddQuad(At(1), nullptr);
    // Clipped by the outer rectangle this becomes x 80 to 100 and y 20 to 50, which is the 20 x 30
    // expected below. A nested clip can shrink the visible area but not widen it.
    list.PushClip({80, 20, 100, 100});
    list.AddQuad(At(2), nullptr);
    list.PushClip({200, 0, 10, 10});  // outside the outer clip: nothing shows
    list.AddQuad(At(3), nullptr);
    // Two pops go back past the empty clip and the nested one, so the next quad must see the first
    // rectangle again.
    list.PopClip();
    list.PopClip();
    list.AddQuad(At(4), nullptr);
    list.PopClip();
    list.AddQuad(At(5), nullptr);
    list.PopClip();  // unpaired
    EXPECT_TRUE(log.Contains("PopClip without a PushClip")) << log.Text();

    // An item stores an index into the clip table, not the rectangle itself; index 0 stands for no
    // clipping.
    const auto clipOf = [&](std::size_t item) { return list.Clips()[list.Items()[item].clip]; };
    EXPECT_EQ(list.Items()[0].clip, 0u);
    EXPECT_EQ(clipOf(1), (ClipRect{0, 0, 100, 50}));
    EXPECT_EQ(clipOf(2), (ClipRect{80, 20, 20, 30}));
    // The product is zero if either side is, so the test does not fix which side an empty
    // intersection collapses.
    EXPECT_EQ(clipOf(3).width * clipOf(3).height, 0);
    EXPECT_EQ(clipOf(4), (ClipRect{0, 0, 100, 50}));
    EXPECT_EQ(list.Items()[5].clip, 0u);

    // This clip is left open on purpose: Clear has to reset the stack of open clips as well as the
    // table, or it would leak into the next list.
    list.PushClip({0, 0, 1, 1});
    list.Clear();
    list.AddQuad(At(0), nullptr);
    EXPECT_EQ(list.Items()[0].clip, 0u) << "Clear ends every clip";
    EXPECT_EQ(list.Clips().size(), 1u);
}

TEST(BatchPlan, MergesNeighboursOfOneTextureAndBreaksOnChange) {
    auto a = Tex();
    auto b = Tex();
    DrawList list;
    for (int i = 0; i < 3; ++i) {
        list.AddQuad(At(static_cast<float>(i)), a);
    }
    list.AddQuad(At(3), b);
    // This quad shares its texture with the first three but overlaps the one between, so it may
    // not move back to join them.
    list.AddQuad(At(4), a);
    BatchPlan plan;
    plan.Build(list);
    ASSERT_EQ(plan.Batches().size(), 3u);
    // Each quad takes six indices and four vertices: three quads make 18 indices, and the last
    // batch starts after four quads, at vertex 16.
    EXPECT_EQ(plan.Batches()[0].indexCount, 18u);
    EXPECT_EQ(plan.Batches()[1].indexCount, 6u);
    EXPECT_EQ(plan.Batches()[2].indexCount, 6u);
    EXPECT_EQ(plan.Batches()[2].firstVertex, 16u);
    // Indices count from each batch's own first vertex.
    EXPECT_EQ(plan.Indices()[plan.Batches()[2].firstIndex], 0u);
}

TEST(BatchPlan, OrdersByLayerThenSubmission) {
    auto a = Tex();
    auto b = Tex();
    DrawList list;
    list.AddQuad(At(0, 2), a);  // drawn last
    list.AddQuad(At(1, 0), b);  // first
    list.AddQuad(At(2, 1), a);  // second
    list.AddQuad(At(3, 0), b);  // first, after x = 1
    list.AddQuad(At(4, 1), a);  // second, after x = 2
    BatchPlan plan;
    plan.Build(list);
    // The quads overlap one another, so within a layer nothing but submission order can decide,
    // and the left edges read back as one fixed sequence.
    std::vector<float> order;
    for (std::size_t i = 0; i < plan.Vertices().size(); i += 4) {
        order.push_back(plan.Vertices()[i].x);
    }
    EXPECT_EQ(order, (std::vector<float>{1, 3, 2, 4, 0}));
    // b b | a a a: the layer order brought the two a runs together.
    EXPECT_EQ(plan.Batches().size(), 2u);
}

TEST(BatchPlan, ClippingChangesBreakBatches) {
    auto a = Tex();
    DrawList list;
    list.AddQuad(At(0), a);
    list.PushClip({0, 0, 5, 5});
    list.AddQuad(At(1), a);
    list.AddQuad(At(2), a);
    list.PopClip();
    // Back to the unclipped state of the first quad, yet a separate batch: this quad overlaps the
    // clipped ones drawn in between.
    list.AddQuad(At(3), a);
    BatchPlan plan;
    plan.Build(list);
    ASSERT_EQ(plan.Batches().size(), 3u);
    EXPECT_EQ(plan.Batches()[0].clip, 0u);
    EXPECT_NE(plan.Batches()[1].clip, 0u);
    EXPECT_EQ(plan.Batches()[1].indexCount, 12u);
    EXPECT_EQ(plan.Batches()[2].clip, 0u);
}

TEST(BatchPlan, SplitsBatchesBeforeSixteenBitIndicesRunOut) {
    auto a = Tex();
    DrawList list;
    // 16384 quads use 65536 vertices, exactly the indices 0 to 65535. The ten left over must open
    // a second batch, and as texture and clip never change, the index limit is the one reason to
    // split.
    const int quads = 16384 + 10;  // 65,576 vertices
    for (int i = 0; i < quads; ++i) {
        list.AddQuad(At(0), a);
    }
    BatchPlan plan;
    plan.Build(list);
    ASSERT_EQ(plan.Batches().size(), 2u);
    EXPECT_EQ(plan.Batches()[0].indexCount, 16384u * 6u);
    EXPECT_EQ(plan.Batches()[1].firstVertex, 65536u);
    std::uint16_t highest = 0;
    for (std::uint32_t i = 0; i < plan.Batches()[0].indexCount; ++i) {
        highest = std::max(highest, plan.Indices()[i]);
    }
    // Reaching 65535 shows that the first batch uses the full range; a batch cut one quad too
    // early would stop at 65531.
    EXPECT_EQ(highest, 65535u);
}

TEST(DrawList, ItemsAreOpaqueOnlyWithAnOpaqueTextureAndColour) {
    const auto opaque = std::make_shared<const Texture>(
        std::vector<std::uint8_t>{9, 9, 9, 255, 1, 2, 3, 255}, 2, 1, "opaque");
    const auto holed = std::make_shared<const Texture>(
        std::vector<std::uint8_t>{9, 9, 9, 255, 1, 2, 3, 254}, 2, 1, "one pixel not quite opaque");
    // With a size but no pixels there is nothing to prove the texture opaque, so its items must
    // count as translucent.
    const auto sizeOnly = std::make_shared<const Texture>(2, 1, "size only");
    struct Case {
        const char* name;
        std::shared_ptr<const Texture> texture;
        float alpha;
        bool opaque;
    };
    const Case cases[] = {
        {"opaque texture", opaque, 1, true},
        {"opaque texture, translucent colour", opaque, 0.99f, false},
        {"texture with a translucent pixel", holed, 1, false},
        {"texture known only by its size", sizeOnly, 1, false},
        {"plain colour", nullptr, 1, true},
        {"plain translucent colour", nullptr, 0.5f, false},
    };
    for (const Case& c : cases) {
        DrawList list;
        Quad quad = At(0);
        quad.color.a = c.alpha;
        list.AddQuad(quad, c.texture);
        // Plain quads, partial fills and polygons are added by separate calls, so each case checks
        // that all three reach the same verdict.
        list.AddFilledQuad(quad, c.texture, {QuadFillMethod::Radial360, 0.6f});
        list.AddPolygon(quad, c.texture, std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}});
        for (const DrawItem& item : list.Items()) {
            EXPECT_EQ(item.opaque, c.opaque) << c.name;
        }
    }
}

// Painter's order matters only where items overlap: apart, a texture's items gather into one
// batch; overlapping (touching counts), they keep their order.
struct GatherCase {
    // The name becomes part of the test's name, so it may hold letters and digits but no spaces.
    const char* name;
    std::vector<std::pair<int, float>> items;  // texture 0..2 and left edge of a 10 x 10 quad
    std::vector<int> drawn;                    // the items' order in the plan
    std::size_t batches;
};

void PrintTo(const GatherCase& c, std::ostream* out) {
    *out << c.name;
}

class BatchGathering : public ::testing::TestWithParam<GatherCase> {};

TEST_P(BatchGathering, GathersItemsThatShareNoPixelWithThoseTheyPass) {
    // Equal pixels, but three separate objects, so they count as three textures.
    const std::shared_ptr<const Texture> textures[] = {Tex(), Tex(), Tex()};
    const GatherCase& c = GetParam();
    DrawList list;
    for (const auto& [texture, left] : c.items) {
        list.AddQuad(At(left), textures[texture]);
    }
    BatchPlan plan;
    plan.Build(list);
    std::vector<int> drawn;
    for (std::size_t v = 0; v < plan.Vertices().size(); v += 4) {
        const float left = plan.Vertices()[v].x;
        // Finds the item by its left edge, so the edges within one case must differ; a repeated
        // edge would list both items each time. Exact comparison works because the value passes
        // through unchanged.
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            if (c.items[i].second == left) {
                drawn.push_back(static_cast<int>(i));
            }
        }
    }
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(plan.Batches().size(), c.batches);
}

// Quads are 10 wide. At 25 and 30 they overlap; at 25 and 35 they touch at x = 35, which blocks a
// move just the same. In the last case item 1 covers part of item 0 but was submitted after it, so
// it stays later anyway; item 2 at 40 misses item 1 and joins item 0, and item 3 then joins item
// 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchGathering,
    ::testing::Values(
        GatherCase{"AlternatingApart", {{0, 0}, {1, 20}, {0, 40}, {1, 60}}, {0, 2, 1, 3}, 2},
        GatherCase{"OverlapsTheOneBetween", {{0, 0}, {1, 25}, {0, 30}}, {0, 1, 2}, 3},
        GatherCase{"TouchingIsOverlapping", {{0, 0}, {1, 25}, {0, 35}}, {0, 1, 2}, 3},
        GatherCase{
            "PassesOnlyWhatItMisses", {{0, 0}, {1, 100}, {2, 200}, {0, 205}}, {0, 1, 2, 3}, 4},
        GatherCase{"JoinsTheNearestBatchOfItsTexture",
                   {{0, 0}, {1, 20}, {0, 40}, {2, 60}, {0, 80}},
                   {0, 2, 4, 1, 3},
                   3},
        GatherCase{"AnOverlapOfTwoEarlierItemsIsNoObstacle",
                   {{0, 0}, {1, 5}, {0, 40}, {1, 60}},
                   {0, 2, 1, 3},
                   2}),
    [](const auto& param) { return std::string(param.param.name); });

// Random crowded scenes: whatever the plan gathers, every two items that overlap are drawn in the
// order they were submitted, and every item is drawn exactly once.
TEST(BatchPlan, KeepsTheOrderOfEveryOverlappingPairInCrowdedScenes) {
    const std::shared_ptr<const Texture> textures[] = {Tex(), Tex(), Tex(), Tex()};
    // A fixed seed repeats the same scenes on each run of one build, so a failing scene number can
    // be looked at again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0, 400);
    std::uniform_real_distribution<float> size(2, 60);
    std::uniform_int_distribution<int> texture(0, 3);
    for (int scene = 0; scene < 20; ++scene) {
        DrawList list;
        struct Placed {
            float left, bottom, right, top;
        };
        std::vector<Placed> placed;
        std::size_t runs = 0;  // batches without gathering: runs of one texture
        // No texture has this number, so the first quad counts as the start of a run.
        int previous = -1;
        for (int i = 0; i < 300; ++i) {
            Quad quad = Quad::FromRect(place(random), place(random), size(random), size(random));
            // The item's number rides in its colour, so the plan's vertices name it.
            quad.color = {static_cast<float>(i % 256) / 255.0f,
                          static_cast<float>(i / 256) / 255.0f, 0, 1};
            const int kind = texture(random);
            runs += kind != previous ? 1 : 0;
            previous = kind;
            list.AddQuad(quad, textures[kind]);
            placed.push_back(
                {quad.corners[0].x, quad.corners[0].y, quad.corners[2].x, quad.corners[2].y});
        }
        BatchPlan plan;
        plan.Build(list);
        std::vector<int> position(placed.size(), -1);
        int drawnCount = 0;
        for (std::size_t v = 0; v < plan.Vertices().size(); v += 4) {
            // Undoes the colour coding: item 299 was stored as red 43 and green 1, and 43 + 256 *
            // 1 = 299.
            const int item = plan.Vertices()[v].r + 256 * plan.Vertices()[v].g;
            ASSERT_EQ(position[static_cast<std::size_t>(item)], -1) << "item drawn twice";
            position[static_cast<std::size_t>(item)] = drawnCount++;
        }
        // Together with the check against repeats, 300 distinct items out of 300 means that none
        // was lost.
        ASSERT_EQ(drawnCount, 300);
        for (std::size_t a = 0; a < placed.size(); ++a) {
            for (std::size_t b = a + 1; b < placed.size(); ++b) {
                // Touching edges count as overlap here, the same rule the plan follows. The pair
                // loop keeps a below b, so a was submitted first and must be drawn first.
                const bool overlap =
                    placed[a].left <= placed[b].right && placed[b].left <= placed[a].right &&
                    placed[a].bottom <= placed[b].top && placed[b].bottom <= placed[a].top;
                if (overlap) {
                    EXPECT_LT(position[a], position[b])
                        << "scene " << scene << ": items " << a << " and " << b;
                }
            }
        }
        // Keeping submission order throughout would pass the pair checks above, so this asks for
        // real gathering too. With four random textures a scene has about 225 runs to improve on.
        EXPECT_LT(plan.Batches().size(), runs) << "scene " << scene << ": nothing gathered";
    }
}

TEST(BatchPlan, ABatchIsOpaqueOnlyWhenAllItsItemsAre) {
    const auto opaque =
        std::make_shared<const Texture>(std::vector<std::uint8_t>{9, 9, 9, 255}, 1, 1, "opaque");
    DrawList list;
    list.AddQuad(At(0), opaque);
    // Both plain-colour quads share one batch although one is opaque and the other is not: opacity
    // does not split batches, so a single translucent item must make its whole batch translucent.
    list.AddQuad(At(20), nullptr);
    Quad faint = At(40);
    faint.color.a = 0.5f;
    list.AddQuad(faint, nullptr);
    BatchPlan plan;
    plan.Build(list);
    ASSERT_EQ(plan.Batches().size(), 2u);
    EXPECT_TRUE(plan.Batches()[0].opaque);
    EXPECT_FALSE(plan.Batches()[1].opaque) << "an opaque and a translucent plain colour";
}

}  // namespace
}  // namespace engine
