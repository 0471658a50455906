// Whole numbers and decimals as the tables write them: white space, signs, ranges, group commas,
// exponents, and what is not a number.
#include "game/data/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The value column counts only where ok is true. The zeros in the rejected rows are filler,
// because the loop then checks the output against its starting value instead.
struct IntCase {
    const char* text;
    bool ok;
    std::int32_t value;
};

TEST(NumberTextTest, Int32) {
    const IntCase cases[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"+17", true, 17},
        {" \t42\r\n", true, 42},
        {"000123", true, 123},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"1,000", false, 0},
        {"1.0", false, 0},
        {"1 2", false, 0},
        {"--1", false, 0},
        {"5-", false, 0},
        {"0x1F", false, 0},
    };
    for (const IntCase& c : cases) {
        // No row expects -7, so a parse that returns true without storing a result fails the
        // comparison, and so does a failed parse that stores 0 or a clamped limit.
        std::int32_t value = -7;
        EXPECT_EQ(TryParseInt32(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(value, -7) << "a failed parse leaves the output alone: " << c.text;
        }
    }
}

TEST(NumberTextTest, Int16AndInt64Ranges) {
    std::int16_t small = 0;
    EXPECT_TRUE(TryParseInt16("32767", small));
    EXPECT_EQ(small, 32767);
    EXPECT_TRUE(TryParseInt16("-32768", small));
    EXPECT_EQ(small, -32768);
    // A bare cast would wrap 32768 to -32768, which small already holds, so only the returned
    // false can show that the range is checked.
    EXPECT_FALSE(TryParseInt16("32768", small));
    std::int64_t big = 0;
    EXPECT_TRUE(TryParseInt64("9223372036854775807", big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(TryParseInt64("-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(TryParseInt64("9223372036854775808", big));
}

struct FloatCase {
    const char* text;
    bool ok;
    float value;
};

// Group commas are skipped once a digit has been read, even doubled ones, so "1,,0" gives 10, but
// a comma before the first digit or after the point makes the text fail. Values too large become
// infinity and values too small become 0, both as successes, while the words for infinity and NaN
// are refused.
TEST(NumberTextTest, Float) {
    const float inf = std::numeric_limits<float>::infinity();
    const FloatCase cases[] = {
        {"0.5", true, 0.5f},
        {".5", true, 0.5f},
        {"5.", true, 5.0f},
        {"-1.25", true, -1.25f},
        {"+2.5", true, 2.5f},
        {" 3.0 ", true, 3.0f},
        {"1e3", true, 1000.0f},
        {"1.5E-2", true, 0.015f},
        {"2e+2", true, 200.0f},
        {"1,000.5", true, 1000.5f},
        {"1,,0", true, 10.0f},
        {"12", true, 12.0f},
        {"1e39", true, inf},
        {"-1e39", true, -inf},
        {"1e999999999999", true, inf},
        {"1e-50", true, 0.0f},
        {"0.000000000000000000000000000000000000000000001", true, 1e-45f},
        {"", false, 0},
        {".", false, 0},
        {",5", false, 0},
        {"1.5,0", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"e5", false, 0},
        {"1.2.3", false, 0},
        {"NaN", false, 0},
        {"Infinity", false, 0},
        {"inf", false, 0},
        {"0x1p3", false, 0},
        {"1 .5", false, 0},
    };
    for (const FloatCase& c : cases) {
        float value = -7;
        EXPECT_EQ(TryParseFloat(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            // The comparison is exact: a text must round to the same float as its literal, down to
            // the smallest subnormal for 1e-45f.
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(NumberTextTest, NegativeZeroKeepsItsSign) {
    float value = 1;
    ASSERT_TRUE(TryParseFloat("-0.0", value));
    // -0.0 compares equal to 0.0, so an equality check would miss a lost sign.
    EXPECT_TRUE(std::signbit(value));
}

}  // namespace
