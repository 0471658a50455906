// The band between two convex polygons: every point of it covered by exactly one triangle, the
// middle and the outside by none, and shapes it cannot make a band of refused.
#include "engine/resources/RingMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Checks RingMesh by sampling: a grid of points over the unit square is tested against every
// triangle of the mesh and against InsideConvex for the two input polygons, and the two answers
// must agree. The parameterised test runs once for each entry of kBands, with Cross telling the
// side of an edge and DistanceToSegment setting aside points too near an edge to judge. The plain
// tests after it feed RingMesh shapes that must give an empty mesh, and check
// IsConvexAnticlockwise by itself. Accepted polygons list their corners anticlockwise, as
// RegularPolygon does by stepping the angle upwards.
std::vector<Vec2> RegularPolygon(int corners, Vec2 centre, float radius) {
    std::vector<Vec2> points;
    for (int k = 0; k < corners; ++k) {
        const float angle = 2 * 3.14159265f * static_cast<float>(k) / static_cast<float>(corners);
        points.push_back(
            {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}

// Twice the signed area of the triangle a, b, p: positive when p lies left of the line from a to
// b, negative on the right and zero on it. For a (0, 0), b (1, 0) and p (0, 1) it gives 1 * 1 - 0
// * 0 = 1.
float Cross(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

float DistanceToSegment(Vec2 a, Vec2 b, Vec2 p) {
    const Vec2 ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // The clamp keeps the nearest point on the segment, so past an end the distance is measured to
    // that end. An edge of no length, as a repeated corner can give, would divide by zero; t = 0
    // then measures to a itself.
    const float t =
        lengthSquared > 0
            ? std::clamp(((p - a).x * ab.x + (p - a).y * ab.y) / lengthSquared, 0.f, 1.f)
            : 0.0f;
    return Vec2::Distance(a + ab * t, p);
}

struct BandCase {
    const char* label;
    std::vector<Vec2> outer;
    std::vector<Vec2> inner;
};

void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.label;
}

class RingMeshBandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(RingMeshBandTest, CoversTheBandOnceAndNothingElse) {
    const BandCase& c = GetParam();
    const UnitMesh mesh = RingMesh(c.outer, c.inner);
    ASSERT_FALSE(mesh.Empty());
    // These checks must stop the test: the loop below takes indices in threes and looks up points
    // with them, so a partial triangle or a large index would read past the end.
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const std::uint16_t i : mesh.indices) {
        ASSERT_LT(i, mesh.points.size());
    }
    int band = 0;
    int wrong = 0;
    for (int gy = 0; gy < 97; ++gy) {
        for (int gx = 0; gx < 97; ++gx) {
            // x runs from 0.0037 to 0.0037 + 96 * 0.0103 = 0.9925, within the unit square that
            // holds the outer shapes. The unequal offsets keep samples off the line x = y, which
            // joins corners of both polygons in SquareInSquare.
            const Vec2 p{0.0037f + 0.0103f * static_cast<float>(gx),
                         0.0051f + 0.0103f * static_cast<float>(gy)};
            int covering = 0;
            bool nearAnEdge = false;
            for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
                const Vec2 a = mesh.points[mesh.indices[t]];
                const Vec2 b = mesh.points[mesh.indices[t + 1]];
                const Vec2 d = mesh.points[mesh.indices[t + 2]];
                // The small allowance lets through triangles without area, whose cross product
                // rounding may push just below zero.
                EXPECT_GE(Cross(a, b, d), -1e-6f) << "triangle " << t / 3 << " turns clockwise";
                // The side tests below are strict, so a point on a shared edge would count for
                // neither triangle, and rounding could tip a point close by either way. Such
                // points are left out.
                nearAnEdge = nearAnEdge || DistanceToSegment(a, b, p) < 1e-4f ||
                             DistanceToSegment(b, d, p) < 1e-4f ||
                             DistanceToSegment(d, a, p) < 1e-4f;
                // A point left of all three edges is strictly inside. Each hit adds 1, so two
                // overlapping triangles give 2 and are noticed.
                covering += Cross(a, b, p) > 0 && Cross(b, d, p) > 0 && Cross(d, a, p) > 0;
            }
            if (nearAnEdge) {
                continue;
            }
            const bool inBand = InsideConvex(c.outer, p) && !InsideConvex(c.inner, p);
            band += inBand ? 1 : 0;
            wrong += covering != (inBand ? 1 : 0) ? 1 : 0;
        }
    }
    // Without this, a grid that missed the band altogether could leave wrong at 0 and prove
    // nothing.
    EXPECT_GT(band, 100) << "the grid should sample the band";
    EXPECT_EQ(wrong, 0) << "grid points covered other than once in the band, never elsewhere";
}

// The 16-sided inner shape comes within 0.04 of the octagon's upright and level sides, which makes
// a thin band. In the last case the inner corners sit at the middle of the outer sides, so the
// band falls apart into four corner triangles.
const BandCase kBands[] = {
    {"SquareInSquare",
     {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
     {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}}},
    {"RoundInOctagonWithARepeatedCorner",
     {{0.3f, 0},
      {0.7f, 0},
      {1, 0.3f},
      {1, 0.7f},
      {0.7f, 1},
      {0.7f, 1},
      {0.3f, 1},
      {0, 0.7f},
      {0, 0.3f}},
     RegularPolygon(16, {0.5f, 0.5f}, 0.46f)},
    {"SmallTriangleOffCentre",
     {{0, 0}, {1, 0}, {0.5f, 1}},
     {{0.55f, 0.1f}, {0.75f, 0.15f}, {0.6f, 0.3f}}},
    {"InnerCornersOnTheOuterEdges",
     {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
     {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}}},
};

// The label becomes part of the test name, so each must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, RingMeshBandTest, ::testing::ValuesIn(kBands),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(RingMeshTest, RefusesShapesWithoutABand) {
    const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Vec2> middle{{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
    // The same corners in reverse order, so nothing but the direction of turn differs from the
    // accepted middle.
    const std::vector<Vec2> clockwise(middle.rbegin(), middle.rend());
    const std::vector<Vec2> poking{{0.25f, 0.25f}, {1.25f, 0.25f}, {0.75f, 0.75f}};
    // At (0.5, 0.2) the outline turns right: the cross product of (-0.5, 0.2) and (0.5, 0.8) is
    // -0.5.
    const std::vector<Vec2> dented{{0, 0}, {1, 0}, {0.5f, 0.2f}, {1, 1}, {0, 1}};
    const std::vector<Vec2> flat{{0.2f, 0.2f}, {0.5f, 0.5f}, {0.8f, 0.8f}};
    EXPECT_FALSE(RingMesh(square, middle).Empty()) << "the shapes the others change";
    EXPECT_TRUE(RingMesh(square, clockwise).Empty()) << "a clockwise middle";
    EXPECT_TRUE(RingMesh(square, poking).Empty()) << "a middle poking out";
    EXPECT_TRUE(RingMesh(dented, middle).Empty()) << "an outer polygon with a dent";
    EXPECT_TRUE(RingMesh(square, flat).Empty()) << "a middle with no area";
    EXPECT_TRUE(RingMesh(square, std::vector<Vec2>{}).Empty());
}

TEST(RingMeshTest, ConvexityAllowsStraightCornersOnlyWhenAsked) {
    // The corner (0.5, 0) lies on a straight side, and the repeated (1, 0) below makes an edge of
    // no length. Both give a turn of zero, which only the second argument lets pass.
    const std::vector<Vec2> withStraight{{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Vec2> repeated{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_FALSE(IsConvexAnticlockwise(withStraight));
    EXPECT_TRUE(IsConvexAnticlockwise(withStraight, true));
    EXPECT_FALSE(IsConvexAnticlockwise(repeated));
    EXPECT_TRUE(IsConvexAnticlockwise(repeated, true));
    EXPECT_TRUE(IsConvexAnticlockwise(RegularPolygon(5, {0, 0}, 1)));
    std::vector<Vec2> star;  // a pentagram: left turns only, but it winds round twice
    for (int k = 0; k < 5; ++k) {
        // k * 2 % 5 visits the corners 0, 2, 4, 1, 3. Each turn is 144 degrees, 720 in all instead
        // of 360, so a check of the turn signs alone would accept this shape.
        star.push_back(RegularPolygon(5, {0, 0}, 1)[static_cast<std::size_t>(k * 2 % 5)]);
    }
    EXPECT_FALSE(IsConvexAnticlockwise(star));
}

}  // namespace
}  // namespace engine
