// The uniform grid against a plain scan: the same entries, ascending, once each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/SpatialGrid.h"

namespace engine {
namespace {

using Bounds = SpatialGrid::Bounds;

std::vector<std::size_t> Scan(const std::vector<Bounds>& all,
                              const std::vector<std::uint8_t>& include, Bounds box, float slop) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Bounds& b = all[i];
        if (include[i] && b.min.x <= box.max.x + slop && box.min.x - slop <= b.max.x &&
            b.min.y <= box.max.y + slop && box.min.y - slop <= b.max.y) {
            found.push_back(i);
        }
    }
    return found;
}

struct Layout {
    std::string name;
    int count;
    float spread;   // centres within +-spread
    float maxSize;  // full extent up to this
    int hugeEvery;  // every n-th entry is 20 times larger (0: none)
};

/// The layout's entries, drawn from `random`.
std::vector<Bounds> Place(const Layout& layout, Random& random) {
    std::vector<Bounds> all;
    for (int i = 0; i < layout.count; ++i) {
        const Vec2 c{random.Range(-layout.spread, layout.spread),
                     random.Range(-layout.spread, layout.spread)};
        float half = random.Range(0.0f, layout.maxSize) * 0.5f;
        if (layout.hugeEvery > 0 && i % layout.hugeEvery == 0) {
            half *= 20;
        }
        all.push_back({{c.x - half, c.y - half}, {c.x + half, c.y + half}});
    }
    return all;
}

/// Some entries left out of the grid: every seventh, from the fourth.
std::vector<std::uint8_t> EveryButSeventh(std::size_t count) {
    std::vector<std::uint8_t> include;
    for (std::size_t i = 0; i < count; ++i) {
        include.push_back(i % 7 != 3 ? 1 : 0);
    }
    return include;
}

class SpatialGridLayoutTest : public ::testing::TestWithParam<Layout> {};

TEST_P(SpatialGridLayoutTest, QueriesFindWhatAScanFinds) {
    const Layout& layout = GetParam();
    Random random(11);
    const std::vector<Bounds> all = Place(layout, random);
    const std::vector<std::uint8_t> include = EveryButSeventh(all.size());
    SpatialGrid grid;
    grid.Build(all, include);
    for (int q = 0; q < 200; ++q) {
        const Vec2 c{random.Range(-layout.spread * 1.5f, layout.spread * 1.5f),
                     random.Range(-layout.spread * 1.5f, layout.spread * 1.5f)};
        const float half = random.Range(0.0f, layout.maxSize * 2);
        const Bounds box{{c.x - half, c.y - half}, {c.x + half, c.y + half}};
        std::vector<std::size_t> found{999999};  // what was there stays in front
        grid.Query(box.min, box.max, 1e-5f, found);
        std::vector<std::size_t> expected{999999};
        for (std::size_t i : Scan(all, include, box, 1e-5f)) {
            expected.push_back(i);
        }
        ASSERT_EQ(found, expected) << "query " << q;
    }
}

TEST_P(SpatialGridLayoutTest, PairsAreWhatAScanFindsOnceEach) {
    const Layout& layout = GetParam();
    Random random(5);
    const std::vector<Bounds> all = Place(layout, random);
    const std::vector<std::uint8_t> include = EveryButSeventh(all.size());
    std::vector<std::uint8_t> seeks;
    for (std::size_t i = 0; i < all.size(); ++i) {
        seeks.push_back(i % 3 == 0 ? 1 : 0);  // a third listen, as bullets among enemies
    }
    const float slop = 1e-3f;
    SpatialGrid grid;
    grid.Build(all, include, slop);
    std::vector<std::pair<std::size_t, std::size_t>> found;
    grid.ForEachPair(seeks, [&](std::size_t a, std::size_t b) { found.emplace_back(a, b); });
    std::sort(found.begin(), found.end());

    std::vector<std::pair<std::size_t, std::size_t>> expected;
    for (std::size_t a = 0; a < all.size(); ++a) {
        for (std::size_t b = 0; b < all.size(); ++b) {
            if (a == b || !include[a] || !include[b] || !seeks[a] || (seeks[b] && b < a)) {
                continue;
            }
            if (!Scan({all[b]}, {1}, all[a], slop).empty()) {
                expected.emplace_back(a, b);
            }
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SpatialGridLayoutTest,
                         ::testing::Values(Layout{"Battlefield", 300, 5, 0.8f, 0},
                                           Layout{"OnePoint", 100, 0, 0, 0},
                                           Layout{"WithHugeRanges", 200, 5, 0.5f, 10},
                                           Layout{"Sparse", 40, 1000, 1, 0},
                                           Layout{"Single", 1, 1, 1, 0}),
                         [](const auto& layout) { return layout.param.name; });

TEST(SpatialGridTest, EmptyAndNonFiniteInputsFindNothing) {
    SpatialGrid grid;
    std::vector<std::size_t> found;
    grid.Query({0, 0}, {1, 1}, 0, found);
    EXPECT_TRUE(found.empty());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    grid.Build({{{nan, 0}, {nan, 1}}, {{0, 0}, {1, 1}}, {{-inf, 0}, {inf, 1}}}, {1, 1, 1});
    grid.Query({-10, -10}, {10, 10}, 0, found);
    EXPECT_EQ(found, std::vector<std::size_t>{1});
    found.clear();
    grid.Query({nan, 0}, {1, 1}, 0, found);
    EXPECT_TRUE(found.empty());
}

TEST(SpatialGridTest, ABoundsTouchingOnlyWithinTheSlopIsFound) {
    SpatialGrid grid;
    grid.Build({{{0, 0}, {1, 1}}, {{2, 0}, {3, 1}}}, {1, 1});
    std::vector<std::size_t> found;
    grid.Query({1.000001f, 0}, {1.5f, 1}, 1e-5f, found);
    EXPECT_EQ(found, std::vector<std::size_t>{0});
    found.clear();
    grid.Query({1.001f, 0}, {1.5f, 1}, 1e-5f, found);
    EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace engine
