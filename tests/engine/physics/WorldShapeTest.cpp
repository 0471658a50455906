// The exact tests between circles and oriented boxes, and rays against both.
#include "engine/physics/WorldShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace engine {
namespace {

// Checks circles and oriented boxes against each other and against rays, with tables of named
// cases run through two parameterised tests. Two short helpers build the shapes from plain
// numbers. The touch cases go through Touches in both orders and the ray cases through RayEntry,
// and many rows come in pairs that lie just inside and just outside a limit. A last test reads the
// bounds and the second axis of a turned box.
WorldShape C(float x, float y, float r) {
    return WorldShape::Circle({x, y}, r);
}

/// A box of half extents (hx, hy) turned by `degrees` about its centre.
WorldShape B(float x, float y, float hx, float hy, float degrees = 0) {
    // The box takes its direction as a unit x axis. At 90 degrees that is (0, 1) up to rounding,
    // so hx then runs along world y.
    const float a = degrees * kDegToRad;
    return WorldShape::Box({x, y}, {hx, hy}, {std::cos(a), std::sin(a)});
}

// The name becomes part of the test's name, so it must be unique in its table and use only
// letters, digits and underscores.
struct TouchCase {
    std::string name;
    WorldShape a;
    WorldShape b;
    bool touch;
};

class TouchTest : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchTest, IsSymmetricAndAsExpected) {
    const TouchCase& c = GetParam();
    EXPECT_EQ(c.a.Touches(c.b), c.touch);
    // Without the swapped call, the rows that mix a circle and a box would test the pair from one
    // side only.
    EXPECT_EQ(c.b.Touches(c.a), c.touch);
}

// Meeting exactly at the border counts as touching. From (1.5, 1.5) to the box corner (1, 1) is
// 0.707, so radius 0.6 misses and 0.71 touches. A unit box turned 45 degrees reaches 1.414 along
// x, past the circle's near side at 1.4. The small turned box reaches 0.707 from its centre: from
// 1.7 its corner is at 0.993, inside the face at 1, and from 1.72 it is at 1.013, outside. The
// parallel bars are 1.414 apart across their width but only 0.2 thick together, which a test of
// bounds alone would miss.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TouchTest,
    ::testing::Values(
        TouchCase{"CirclesOverlap", C(0, 0, 1), C(1.5f, 0, 1), true},
        TouchCase{"CirclesTouchAtBorder", C(0, 0, 1), C(2, 0, 1), true},
        TouchCase{"CirclesApart", C(0, 0, 1), C(2.01f, 0, 1), false},
        TouchCase{"CirclesDiagonalApartThoughBoundsMeet", C(0, 0, 1), C(1.5f, 1.5f, 1), false},
        TouchCase{"CircleTouchesBoxSide", C(1.5f, 0, 0.5f), B(0, 0, 1, 1), true},
        TouchCase{"CircleNearBoxCornerApart", C(1.5f, 1.5f, 0.6f), B(0, 0, 1, 1), false},
        TouchCase{"CircleNearBoxCornerTouches", C(1.5f, 1.5f, 0.71f), B(0, 0, 1, 1), true},
        TouchCase{"CircleInsideBox", C(0.2f, 0.1f, 0.1f), B(0, 0, 1, 1), true},
        TouchCase{"CircleReachesTurnedBar", C(0, 0.9f, 0.1f), B(0, 0, 1, 0.2f, 90), true},
        TouchCase{"CircleMissesUnturnedBar", C(0, 0.9f, 0.1f), B(0, 0, 1, 0.2f), false},
        TouchCase{"CircleReachesTurnedCorner", C(1.5f, 0, 0.1f), B(0, 0, 1, 1, 45), true},
        TouchCase{"CircleMissesUnturnedSide", C(1.5f, 0, 0.1f), B(0, 0, 1, 1), false},
        TouchCase{"BoxesShareAFace", B(0, 0, 1, 1), B(2, 0, 1, 1), true},
        TouchCase{"BoxesJustApart", B(0, 0, 1, 1), B(2.001f, 0, 1, 1), false},
        TouchCase{"BarsCross", B(0, 0, 1, 0.1f), B(0, 0, 1, 0.1f, 90), true},
        TouchCase{"ParallelTurnedBarsApartThoughBoundsMeet", B(0, 0, 1, 0.1f, 45),
                  B(1, -1, 1, 0.1f, 45), false},
        TouchCase{"TurnedCornerInsideBox", B(0, 0, 1, 1), B(1.7f, 0, 0.5f, 0.5f, 45), true},
        TouchCase{"TurnedCornerShortOfBox", B(0, 0, 1, 1), B(1.72f, 0, 0.5f, 0.5f, 45), false}),
    [](const ::testing::TestParamInfo<TouchCase>& param) { return param.param.name; });

// An empty distance means the ray must miss. The tolerance can be widened for a row whose entry
// point is shifted by the touch margin.
struct RayCase {
    std::string name;
    WorldShape shape;
    Vec2 origin;
    Vec2 direction;  // unit
    float length;
    std::optional<float> distance;
    float tolerance = 1e-4f;
};

class RayTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayTest, EntryDistance) {
    const RayCase& c = GetParam();
    const std::optional<float> got = c.shape.RayEntry(c.origin, c.direction, c.length);
    // This has to be an assertion that ends the test, because the comparison below reads the value
    // of the result. In the message, -1 stands for a miss.
    ASSERT_EQ(got.has_value(), c.distance.has_value()) << (got ? *got : -1.0f);
    if (c.distance) {
        EXPECT_NEAR(*got, *c.distance, c.tolerance);
    }
}

// A start inside a shape gives 0, and a shape behind the origin gives no hit. The length is a hard
// limit: the circle is entered at 5 - 1 = 4, so 3.9 finds nothing. For the rays going down at x =
// 1, the unturned box has its top at y = 1, 4 away and within 4.2. Turned 45 degrees, its edge
// there is at 1.414 - 1 = 0.414, which is 4.586 away and out of reach. The diagonal ray enters at
// the corner (2.5, 2.5).
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayTest,
    ::testing::Values(
        RayCase{"CircleAhead", C(0, 0, 1), {-5, 0}, {1, 0}, 10, 4.0f},
        RayCase{"CircleBeyondLength", C(0, 0, 1), {-5, 0}, {1, 0}, 3.9f, std::nullopt},
        // A grazing ray meets the touch margin a little early: sqrt(2 r slop) = 0.0045.
        RayCase{"CircleGrazed", C(0, 0, 1), {-5, 1}, {1, 0}, 10, 5.0f, 0.005f},
        RayCase{"CircleMissed", C(0, 0, 1), {-5, 1.1f}, {1, 0}, 10, std::nullopt},
        RayCase{"CircleBehind", C(0, 0, 1), {5, 0}, {1, 0}, 10, std::nullopt},
        RayCase{"StartInsideCircle", C(0, 0, 1), {0.5f, 0}, {1, 0}, 10, 0.0f},
        RayCase{"BoxAhead", B(0, 0, 1, 1), {-5, 0}, {1, 0}, 10, 4.0f},
        RayCase{"BoxAlongItsEdge", B(0, 0, 1, 1), {-5, 1}, {1, 0}, 10, 4.0f},
        RayCase{"BoxMissedParallel", B(0, 0, 1, 1), {-5, 1.5f}, {1, 0}, 10, std::nullopt},
        RayCase{"TurnedBoxCorner", B(0, 0, 1, 1, 45), {-5, 0}, {1, 0}, 10, 5.0f - std::sqrt(2.0f)},
        RayCase{"UnturnedBoxReachedNearItsCorner", B(0, 0, 1, 1), {1, 5}, {0, -1}, 4.2f, 4.0f},
        RayCase{"TurnedBoxOutOfReachThere", B(0, 0, 1, 1, 45), {1, 5}, {0, -1}, 4.2f, std::nullopt},
        RayCase{"BoxDiagonalRay",
                B(3, 3, 0.5f, 0.5f),
                {0, 0},
                {0.70710678f, 0.70710678f},
                10,
                2.5f * std::sqrt(2.0f)},
        RayCase{"StartInsideBox", B(0, 0, 1, 1, 30), {0.2f, 0.2f}, {0, 1}, 10, 0.0f},
        RayCase{"BoxBehind", B(0, 0, 1, 1), {5, 0}, {1, 0}, 10, std::nullopt}),
    [](const ::testing::TestParamInfo<RayCase>& param) { return param.param.name; });

TEST(WorldShapeTest, TurnedBoxBoundsCoverItsCorners) {
    const WorldShape box = B(1, 2, 1, 1, 45);
    // The corners lie sqrt(1 + 1) from the centre (1, 2), and at 45 degrees they point along the
    // world axes, so half extents alone would give bounds that are too small.
    EXPECT_NEAR(box.Min().x, 1 - std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(box.Max().y, 2 + std::sqrt(2.0f), 1e-5f);
    // The y axis is the x axis turned a quarter to the left, (-sin 45, cos 45), hence the minus
    // sign.
    EXPECT_NEAR(box.AxisY().x, -std::sqrt(0.5f), 1e-5f);
}

}  // namespace
}  // namespace engine
