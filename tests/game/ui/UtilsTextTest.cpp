// The utilities' texts: short balances, comma grouping and count-down times.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/TimeSpan.h"
#include "game/ui/Utils.h"

namespace {

using CustomUtils::Utils;

// Checks the text helpers of Utils with tables of inputs and expected strings; they need no engine
// or scene, so these are plain tests without a fixture.
TEST(UtilsText, BalanceStringsCutDigitsNeverRound) {
    // Commas don't count as digits. The suffix changes at 5, 8, 11 and 14 digits, so up to four
    // digits stand before it: 1000000 has seven and is still 1000k, while 10000000 has eight and
    // becomes 10m.
    const struct {
        const char* balance;
        const char* shown;
    } cases[] = {
        {"5000", "5000"},
        {"1,234", "1,234"},  // under five digits the text stays as given, commas too
        {"10000", "10k"},
        {"19999", "19k"},
        {"12,345", "12k"},
        {"1000000", "1000k"},
        {"10000000", "10m"},
        {"9,999,999,999", "9999m"},
        {"12345678901", "12b"},
        {"1234567890123", "1234b"},
        {"99999999999999", "99t"},
        {"1234567890123456", "1234t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::GetBalanceString(c.balance), c.shown) << c.balance;
    }
}

// The minus sign is no part of a group, and the largest 64-bit value must pass without overflow.
TEST(UtilsText, CommaFormatGroupsThousands) {
    const struct {
        std::int64_t number;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1000000, "1,000,000"},
        {-1234567, "-1,234,567"},
        {9223372036854775807, "9,223,372,036,854,775,807"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::GetCommaFormat(c.number), c.shown) << c.number;
    }
}

TEST(UtilsText, TimeTextsShowTheLargestPartsWithTwoDigits) {
    using engine::TimeSpan;
    const auto span = [](int d, int h, int m, int s) {
        return TimeSpan::FromSeconds(((d * 24.0 + h) * 60 + m) * 60 + s);
    };
    // The text starts at the largest part that isn't zero and shows at most `count` parts, but
    // never fewer than the seconds. Units aren't marked: 1 day, 2 h, 3 min and 4 s give 01:02:03
    // with count 3, the seconds being cut.
    const struct {
        TimeSpan span;
        int count;
        const char* shown;
    } cases[] = {
        {span(0, 0, 0, 59), 3, "59"},      {span(0, 0, 0, 9), 3, "09"},
        {span(0, 0, 0, 0), 3, "00"},       {span(0, 0, 1, 0), 3, "01:00"},
        {span(0, 0, 7, 30), 3, "07:30"},   {span(0, 0, 7, 30), 2, "07:30"},
        {span(0, 1, 0, 0), 3, "01:00:00"}, {span(0, 2, 5, 9), 3, "02:05:09"},
        {span(0, 2, 5, 9), 2, "02:05"},    {span(1, 2, 3, 4), 3, "01:02:03"},
        {span(1, 2, 3, 4), 2, "01:02"},    {span(12, 0, 0, 0), 3, "12:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::GetTimeText(c.span, c.count), c.shown)
            << c.span.TotalSeconds() << " s, count " << c.count;
    }
}

}  // namespace
