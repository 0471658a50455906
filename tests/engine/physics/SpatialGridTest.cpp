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

// Builds grids from random boxes and checks their answers against brute-force loops over the same
// boxes. Scan is the reference for box queries, and ScanPairs uses it one box at a time as the
// reference for pairs. The layout tests run both on several distributions, first on a freshly
// built grid and then on one whose entries are moved, resized, left out and added through Update.
// The remaining tests pin down non-finite input, the slop and the moment when the grid asks to be
// rebuilt. An entry's index in the vectors is its identity in the grid, so boxes and flags must
// stay in step.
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

// One distribution of boxes for the parameterised tests. The name becomes part of the test name,
// so it has to be unique and made of letters, digits or underscores.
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
        // Values in braces are evaluated from left to right, so x is drawn before y and a seed
        // gives the same layout with any compiler.
        const Vec2 c{random.Range(-layout.spread, layout.spread),
                     random.Range(-layout.spread, layout.spread)};
        float half = random.Range(0.0f, layout.maxSize) * 0.5f;
        if (layout.hugeEvery > 0 && i % layout.hugeEvery == 0) {
            // With a largest size of 0.5 the half extent can reach 0.25 * 20 = 5, so one such box
            // can span the whole spread of that layout.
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
        // Leaves out 3, 10, 17 and so on. A layout with a single entry keeps it.
        include.push_back(i % 7 != 3 ? 1 : 0);
    }
    return include;
}

/// The pairs ForEachPair should report: (seeking a, b) touching within the slop, each once.
std::vector<std::pair<std::size_t, std::size_t>> ScanPairs(const std::vector<Bounds>& all,
                                                           const std::vector<std::uint8_t>& include,
                                                           const std::vector<std::uint8_t>& seeks,
                                                           float slop) {
    std::vector<std::pair<std::size_t, std::size_t>> expected;
    for (std::size_t a = 0; a < all.size(); ++a) {
        for (std::size_t b = 0; b < all.size(); ++b) {
            // Two seeking entries are reported once, the smaller index first. A seeking and a
            // silent one are reported with the seeking one first, even when its index is larger:
            // if only 3 seeks, the pair is (3, 1). Two silent entries give nothing.
            if (a == b || !include[a] || !include[b] || !seeks[a] || (seeks[b] && b < a)) {
                continue;
            }
            // Scans a list holding only b, so pairs use the same touching rule as queries. The
            // loops leave the result sorted, ready to compare with a sorted list.
            if (!Scan({all[b]}, {1}, all[a], slop).empty()) {
                expected.emplace_back(a, b);
            }
        }
    }
    return expected;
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
        // Centres reach half as far again as the entries do, so some queries lie partly or wholly
        // outside the area the grid was built for.
        const Vec2 c{random.Range(-layout.spread * 1.5f, layout.spread * 1.5f),
                     random.Range(-layout.spread * 1.5f, layout.spread * 1.5f)};
        const float half = random.Range(0.0f, layout.maxSize * 2);
        const Bounds box{{c.x - half, c.y - half}, {c.x + half, c.y + half}};
        std::vector<std::size_t> found{999999};  // what was there stays in front
        // Query appends to the list, and the comparison below also requires ascending indices
        // without repeats.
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
    // ForEachPair takes no slop of its own, so the distance for pairs has to be given when the
    // grid is built.
    grid.Build(all, include, slop);
    std::vector<std::pair<std::size_t, std::size_t>> found;
    grid.ForEachPair(seeks, [&](std::size_t a, std::size_t b) { found.emplace_back(a, b); });
    // The order in which pairs arrive is left open, so they are sorted first. Repeats survive the
    // sort and would make the comparison fail.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, ScanPairs(all, include, seeks, slop));
}

// Entries moved after the build (a little, across cells, far outside the grid, grown huge,
// left out, put back, added past the end) are found where they are now and nowhere else.
TEST_P(SpatialGridLayoutTest, MovedEntriesAreFoundWhereTheyAreNow) {
    const Layout& layout = GetParam();
    Random random(23);
    std::vector<Bounds> all = Place(layout, random);
    std::vector<std::uint8_t> include = EveryButSeventh(all.size());
    const float slop = 1e-3f;
    SpatialGrid grid;
    grid.Build(all, include, slop);
    // At least 1, so that the layout with all entries on one point still gets real movement.
    const float reach = std::max(layout.spread, 1.0f);
    for (int round = 0; round < 6; ++round) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Kinds 0 to 3 are small steps, 4 to 6 the special cases below, and higher ones leave
            // the entry untouched, so old and new placements mix. Changes add up, because the grid
            // is never rebuilt between rounds.
            const int kind = random.Range(0, 9);
            Bounds& b = all[i];
            if (kind <= 3) {  // a step, often within the same cells
                const Vec2 step{random.Range(-0.05f, 0.05f) * reach,
                                random.Range(-0.05f, 0.05f) * reach};
                b = {b.min + step, b.max + step};
            } else if (kind == 4) {  // far away, beyond the covered area
                const Vec2 jump{random.Range(-4.0f, 4.0f) * reach,
                                random.Range(2.0f, 4.0f) * reach};
                b = {b.min + jump, b.max + jump};
            } else if (kind == 5) {  // grown to cover many cells
                b = {b.min - Vec2{reach, reach}, b.max + Vec2{reach, reach}};
            } else if (kind == 6) {
                // Toggles the flag and leaves the box alone. An entry left out can still be moved
                // in later rounds and must turn up at its latest place when it is put back.
                include[i] = include[i] != 0 ? 0 : 1;
            } else {
                continue;
            }
            grid.Update(i, b, include[i] != 0);
        }
        // The new entry's index is one past the last, so Update has to make room for it. Both
        // vectors grow first so that the scans see the same set.
        const std::size_t added = all.size();
        all.push_back({{0, 0}, {0.1f, 0.1f}});
        include.push_back(1);
        grid.Update(added, all.back(), true);

        // Rebuilt each round because the number of entries has grown by one.
        std::vector<std::uint8_t> seeks;
        for (std::size_t i = 0; i < all.size(); ++i) {
            seeks.push_back(i % 3 == 0 ? 1 : 0);
        }
        std::vector<std::pair<std::size_t, std::size_t>> found;
        grid.ForEachPair(seeks, [&](std::size_t a, std::size_t b) { found.emplace_back(a, b); });
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found, ScanPairs(all, include, seeks, slop)) << "round " << round;
        for (int q = 0; q < 50; ++q) {
            const Vec2 c{random.Range(-reach * 4, reach * 4), random.Range(-reach * 2, reach * 4)};
            const float half = random.Range(0.0f, layout.maxSize * 2);
            const Bounds box{{c.x - half, c.y - half}, {c.x + half, c.y + half}};
            std::vector<std::size_t> hits;
            grid.Query(box.min, box.max, 1e-5f, hits);
            ASSERT_EQ(hits, Scan(all, include, box, 1e-5f)) << "round " << round << " query " << q;
        }
    }
}

// The layouts stress different things: an ordinary crowd, 100 zero-size boxes on one point, small
// boxes mixed with very large ones, a few boxes spread over a width of 2000, and a single entry.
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
    // Asked before any Build, so an empty grid has to answer as well.
    grid.Query({0, 0}, {1, 1}, 0, found);
    EXPECT_TRUE(found.empty());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Only the finite box is found. The infinite one covers the query in x and would pass a plain
    // comparison, yet it is left out like the one with NaN.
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
    // The gap to the first box is about 0.000001, less than the slop of 0.00001. The second query
    // leaves a gap of 0.001 and finds nothing. The other box starts at 2, out of reach of both.
    grid.Query({1.000001f, 0}, {1.5f, 1}, 1e-5f, found);
    EXPECT_EQ(found, std::vector<std::size_t>{0});
    found.clear();
    grid.Query({1.001f, 0}, {1.5f, 1}, 1e-5f, found);
    EXPECT_TRUE(found.empty());
}

TEST(SpatialGridTest, ANewGeometryIsAskedForWhenTheEntriesLeaveOrMultiply) {
    std::vector<Bounds> all;
    // Eight columns and five rows, so the built area runs from (0, 0) to (7.5, 4.5).
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>(i % 8);
        const float y = static_cast<float>(i / 8);
        all.push_back({{x, y}, {x + 0.5f, y + 0.5f}});
    }
    SpatialGrid grid;
    grid.Build(all, std::vector<std::uint8_t>(all.size(), 1));
    EXPECT_FALSE(grid.NeedsRebuild());
    for (std::size_t i = 0; i < 5; ++i) {  // a few step out: the edge cells take them
        grid.Update(i, {{-3, -3}, {-2.5f, -2.5f}}, true);
    }
    EXPECT_FALSE(grid.NeedsRebuild());
    // With the five moved earlier, 20 of the 40 entries now lie outside.
    for (std::size_t i = 5; i < 20; ++i) {
        grid.Update(i, {{50, 50}, {50.5f, 50.5f}}, true);
    }
    EXPECT_TRUE(grid.NeedsRebuild()) << "half the entries outside the covered area";
    // Only the first five remain outside, and the request goes away: it follows the present state
    // and does not stick once raised.
    for (std::size_t i = 5; i < 20; ++i) {
        grid.Update(i, {{1, 1}, {1.5f, 1.5f}}, true);  // back inside
    }
    EXPECT_FALSE(grid.NeedsRebuild());
    // Adds 60 entries past the end, making 100, above twice the 40 the grid was built with. They
    // all lie inside, so the number alone must raise the request.
    for (std::size_t i = 40; i < 100; ++i) {
        grid.Update(i, {{2, 2}, {2.5f, 2.5f}}, true);
    }
    EXPECT_TRUE(grid.NeedsRebuild()) << "more than twice as many entries as built with";

    SpatialGrid empty;
    EXPECT_FALSE(empty.NeedsRebuild());
    // Index 3 is the first one used, so the update also has to cope with a gap before it.
    empty.Update(3, {{0, 0}, {1, 1}}, true);
    EXPECT_TRUE(empty.NeedsRebuild()) << "an entry and no geometry yet";
}

}  // namespace
}  // namespace engine
