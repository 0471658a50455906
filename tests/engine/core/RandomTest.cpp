// Determinism, range edges and uniformity of the engine's random numbers.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Compares the generator with known outputs, then checks seeding, saved states and the mapping of
// raw draws to ranges. Integer ranges leave out their upper end, while float ranges can reach both
// ends. The seeds are fixed, so even the statistical checks give the same result on each run. Bad
// input is expected to yield a defined value, in some cases with a log line.
TEST(RandomTest, MatchesTheReferenceGenerators) {
    // splitmix64 from 0 and xoshiro256** from {1, 2, 3, 4}: the published reference outputs.
    Random seeded(0);
    EXPECT_EQ(seeded.GetState()[0], 0xe220a8397b1dcdafULL);
    EXPECT_EQ(seeded.GetState()[1], 0x6e789e6aa1b965f4ULL);
    EXPECT_EQ(seeded.GetState()[2], 0x06c45d188009454fULL);

    Random raw;
    raw.SetState({1, 2, 3, 4});
    const std::uint64_t expected[] = {11520, 0, 1509978240, 1215971899390074240ULL};
    for (std::uint64_t value : expected) {
        EXPECT_EQ(raw.NextU64(), value);
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(1234);
    Random b(1234);
    Random other(1235);
    int differences = 0;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Range(0, 1000000);
        EXPECT_EQ(x, b.Range(0, 1000000));
        // Adds 1 when the neighbouring seed gives another number. With a million possible values
        // chance matches are rare, so more than 900 differences in 1000 draws is a loose bound.
        differences += x != other.Range(0, 1000000);
        EXPECT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
        // The result is dropped on purpose: `other` must make the same calls as `a` and `b` in
        // each round, so that equal positions in the sequences are compared.
        other.Range(-1.0f, 1.0f);
    }
    EXPECT_GT(differences, 900);

    std::vector<int> first;
    a.Seed(99);
    for (int i = 0; i < 10; ++i) {
        first.push_back(a.Range(0, 100));
    }
    a.Seed(99);
    for (int value : first) {
        EXPECT_EQ(a.Range(0, 100), value);
    }
}

TEST(RandomTest, SavedStateResumesTheSequence) {
    Random a(7);
    // One draw first, so that the saved state differs from what the seed alone would give.
    a.NextU64();
    const Random::State saved = a.GetState();
    const std::uint64_t next = a.NextU64();
    Random b;
    b.SetState(saved);
    EXPECT_EQ(b.NextU64(), next);

    ScopedLogCapture log;
    // An all-zero state would make this kind of generator return zero for ever, so it is replaced
    // by the default state and logged.
    b.SetState({0, 0, 0, 0});
    EXPECT_EQ(b.GetState(), Random().GetState());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(RandomTest, IntegerRangeEdges) {
    Random random(5);
    EXPECT_EQ(random.Range(3, 3), 3);
    // With the ends reversed the integer range counts as empty and returns its first argument,
    // just as 3..3 returns 3.
    EXPECT_EQ(random.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(random.Range(0, 1), 0);
        ASSERT_EQ(random.Range(-7, -6), -7);
        // The width of this range is 2^32 - 1, which does not fit in an int; computing it in
        // signed arithmetic would overflow.
        const int wide = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        const int small = random.Range(-3, 3);
        ASSERT_GE(small, -3);
        ASSERT_LT(small, 3);
    }
}

// Chi-square of 60000 draws over six faces, five degrees of freedom: 20.5 is exceeded with
// probability 0.001 by a uniform source; a mapping that skips or favours faces is far beyond it.
TEST(RandomTest, DiceAreRoughlyUniform) {
    for (std::uint64_t seed : {1ULL, 2ULL, 0x5eedULL}) {
        Random random(seed);
        std::array<int, 6> counts{};
        constexpr int kDraws = 60000;
        for (int i = 0; i < kDraws; ++i) {
            const int face = random.Range(0, 6);
            ASSERT_GE(face, 0);
            ASSERT_LT(face, 6);
            ++counts[static_cast<std::size_t>(face)];
        }
        const double expected = kDraws / 6.0;
        double chiSquare = 0;
        for (int count : counts) {
            // The expected count is 10000 per face, so a face drawn 10100 times adds 100 * 100 /
            // 10000 = 1 to the sum.
            chiSquare += (count - expected) * (count - expected) / expected;
        }
        EXPECT_LT(chiSquare, 20.5) << "seed " << seed;
    }
}

TEST(RandomTest, FloatMappingReachesBothEnds) {
    struct Case {
        float min, max;
    };
    const Case cases[] = {{0.0f, 1.0f},  {0.1f, 0.7f},   {-5.0f, 5.0f},
                          {1e-3f, 1e6f}, {-0.3f, -0.2f}, {2.5f, 2.5f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Random::MapDraw24(0, c.min, c.max), c.min);
        // The top draw must give `max` exactly. Computing min + (max - min) in floats can round to
        // a neighbouring value, so the uneven ranges are worth keeping.
        EXPECT_EQ(Random::MapDraw24(Random::MaxDraw24, c.min, c.max), c.max);
        EXPECT_EQ(Random::MapDraw24(0, c.max, c.min), c.min) << "swapped ends";
        EXPECT_EQ(Random::MapDraw24(Random::MaxDraw24, c.max, c.min), c.max) << "swapped ends";
        const float middle = Random::MapDraw24(Random::MaxDraw24 / 2, c.min, c.max);
        // The tolerance grows with the width: about 2e-6 for 0..1, but about 1 for the range up to
        // 1e6.
        EXPECT_NEAR(middle, (c.min + c.max) / 2, (c.max - c.min) * 1e-6f + 1e-6f);
    }
    // A draw above the largest valid one is held at the upper end.
    EXPECT_EQ(Random::MapDraw24(Random::MaxDraw24 + 100, 0.0f, 1.0f), 1.0f);
}

TEST(RandomTest, FloatDrawsStayInsideAndSpreadOut) {
    Random random(11);
    double sum = 0;
    float low = 1;
    float high = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // `low` starts at 1 and `high` at 0, the opposite ends of the range, so the draws pull
        // them apart.
        low = std::fmin(low, v);
        high = std::fmax(high, v);
        sum += v;
        // Reversed float ends are swapped, unlike reversed integer ends, which return the first
        // argument.
        const float r = random.Range(4.0f, -2.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 4.0f);
    }
    // The mean of 20000 uniform draws strays by about 0.002, so 0.01 is nearly five times the
    // usual error.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
}

TEST(RandomTest, NonFiniteFloatRangeLogs) {
    Random random;
    ScopedLogCapture log;
    // A range with an infinite or NaN end gives 0 and logs one line per call.
    EXPECT_EQ(random.Range(0.0f, INFINITY), 0.0f);
    EXPECT_EQ(random.Range(NAN, 1.0f), 0.0f);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(RandomTest, GlobalIsOneSeedableGenerator) {
    Random& global = Random::Global();
    EXPECT_EQ(&global, &Random::Global());
    global.Seed(42);
    const int first = global.Range(0, 1 << 30);
    // Seeding through a fresh call and getting the same number shows that both accesses share one
    // state.
    Random::Global().Seed(42);
    EXPECT_EQ(Random::Global().Range(0, 1 << 30), first);
}

}  // namespace
}  // namespace engine
