// Composite formatting and number formats against the texts .NET's String.Format gives.
#include "engine/text/StringFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

// Checks the text produced by composite patterns such as "{0,6:0.0}" and by single number formats.
// The table tests hand their rows to ExpectCases, which demands the exact text and a silent log,
// while faulty patterns have a table of their own and must log one warning each. The C++ type of
// an argument is part of its case: 2.4499998f and 2.4499998 round differently, and -1 has another
// hex width as int than as int64. The last tests call FormatNumber without a pattern around it and
// read random values back.
struct Case {
    const char* pattern;
    std::vector<FormatArg> args;
    const char* expected;
};

// Each row gets its own log capture, so a stray warning is reported against the pattern that
// caused it.
void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        ScopedLogCapture log;
        EXPECT_EQ(FormatSpan(c.pattern, c.args), c.expected) << "pattern " << c.pattern;
        EXPECT_TRUE(log.Lines().empty()) << c.pattern << ": " << log.Text();
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(StringFormatTest, DecimalDigits) {
    // The precision is a minimum count of digits that leaves out the sign, so -5 becomes -05 and
    // 123 is not cut. The lowest int64 cannot be negated within its own type, and the highest
    // uint64 does not fit a signed one.
    ExpectCases({
        {"{0:D2}", {3}, "03"},
        {"{0:D2}", {12}, "12"},
        {"{0:D2}", {123}, "123"},
        {"{0:D2}", {-5}, "-05"},
        {"{0:D2}", {0}, "00"},
        {"{0:d5}", {42}, "00042"},
        {"{0:D}", {-42}, "-42"},
        {"{0:D}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"{0:D}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
    });
}

TEST(StringFormatTest, CustomIntegerDigits) {
    // Halves round away from zero, so -2.5 gives -03. A negative value that rounds to zero loses
    // its minus sign, so -0.4 gives 00.
    ExpectCases({
        {"{0:00}k", {5}, "05k"},
        {"{0:00}k", {123}, "123k"},
        {"{0:000}", {7}, "007"},
        {"{0:00}", {2.5f}, "03"},
        {"{0:00}", {-2.5}, "-03"},
        {"{0:00}", {-0.4}, "00"},
    });
}

TEST(StringFormatTest, CustomDecimals) {
    // The double nearest to 1.005 lies slightly below it, yet the result is 1.01, because the
    // value is first taken to 15 significant digits, which gives 1.00500000000000. In 9.95 the
    // carry adds a digit. A # prints no digit for a leading or trailing zero, and the point
    // disappears when no decimals remain.
    ExpectCases({
        {"{0:0.0}", {1.25f}, "1.3"},
        {"{0:0.0}", {2.0f}, "2.0"},
        {"{0:0.0}", {-0.04f}, "0.0"},
        {"{0:0.0}", {2.25}, "2.3"},
        {"{0:0.0}", {0.05f}, "0.1"},
        {"{0:0.0}", {-1.25}, "-1.3"},
        {"{0:0.0}", {9.95}, "10.0"},
        {"{0:0.0}", {7}, "7.0"},
        {"{0:0.00}", {3.14159}, "3.14"},
        {"{0:0.00}", {1.005}, "1.01"},
        {"{0:#.##}", {0.5}, ".5"},
        {"{0:#.##}", {2.0}, "2"},
        {"{0:0.##}", {2.5}, "2.5"},
    });
}

TEST(StringFormatTest, CustomGroupingAndScaling) {
    // A comma between digit placeholders groups by thousands, while commas after the last one each
    // divide by 1000. With "#,##0,," both apply: 1234567890 becomes 1234.56789 and then 1,235. A
    // percent sign multiplies by 100 before rounding, so 0.256 gives 26%.
    ExpectCases({
        {"{0:#,###}", {0}, ""},
        {"{0:#,###}", {999}, "999"},
        {"{0:#,###}", {1000}, "1,000"},
        {"{0:#,###}", {1234567}, "1,234,567"},
        {"{0:#,###}", {-1234567}, "-1,234,567"},
        {"{0:#,###}", {std::numeric_limits<std::int64_t>::max()}, "9,223,372,036,854,775,807"},
        {"{0:#,###}", {1234.5}, "1,235"},
        {"{0:#,##0}", {0}, "0"},
        {"{0:#,##0}", {12}, "12"},
        {"{0:#,##0.00}", {1234567.891}, "1,234,567.89"},
        {"{0:#,##0,,}M", {1234567890}, "1,235M"},
        {"{0:0,}", {1500}, "2"},
        {"{0:0%}", {0.256}, "26%"},
    });
}

TEST(StringFormatTest, CustomSectionsLiteralsAndExponents) {
    // Sections stand for positive, negative and zero values. The negative section gets the
    // magnitude and no automatic minus, so "minus 0" turns -3 into "minus 3". The choice looks at
    // the rounded value: -0.004 is zero at two decimals and takes the third section. In exponents,
    // E+ writes the sign of a positive exponent too, while e0 writes only a minus.
    ExpectCases({
        {"{0:0.00;(0.00);zero}", {1.5}, "1.50"},
        {"{0:0.00;(0.00);zero}", {-1.5}, "(1.50)"},
        {"{0:0.00;(0.00);zero}", {0}, "zero"},
        {"{0:0.00;(0.00);zero}", {-0.004}, "zero"},
        {"{0:0;minus 0}", {-3}, "minus 3"},
        {"{0:'x'0'y'}", {5}, "x5y"},
        {"{0:\\#0}", {5}, "#5"},
        {"{0:0 pts}", {12}, "12 pts"},
        {"{0:0.###E+00}", {1234.5}, "1.235E+03"},
        {"{0:0.0e0}", {0.00012}, "1.2e-4"},
    });
}

// A custom pattern starts from a double's 15 significant digits or a float's 7, correctly rounded
// (ties to even), and then rounds half away from zero where the pattern ends.
TEST(StringFormatTest, CustomPatternsStartFromTheTypesPrecision) {
    // Two roundings follow each other here. 0.49999999999999994 becomes 0.500000000000000 at 15
    // digits and then 1, while 0.499999999999999 already has 15 digits and gives 0. As a float,
    // 2.4499998 becomes 2.450000 at 7 digits and then 2.5, but as a double it stays below the half
    // and gives 2.4. The ties to even show in 1234567890123445, which ends in 440, and
    // 1234567890123455, which ends in 460.
    ExpectCases({
        {"{0:0}", {0.49999999999999994}, "1"},
        {"{0:0}", {0.4999999999999995}, "1"},
        {"{0:0}", {0.499999999999999}, "0"},
        {"{0:0.00}", {0.12499999999999999}, "0.13"},
        {"{0:0.00}", {2.675}, "2.68"},
        {"{0:0.0}", {0.95}, "1.0"},
        {"{0:0.0}", {2.4499998f}, "2.5"},
        {"{0:0.0}", {2.4499993f}, "2.4"},
        {"{0:0.0}", {2.4499998}, "2.4"},
        {"{0:0.000}", {123456792.0f}, "123456800.000"},
        {"{0:0.000}", {123456792.0}, "123456792.000"},
        {"{0:#,###}", {123456792.0f}, "123,456,800"},
        {"{0:0}", {16777217.0f}, "16777220"},
        {"{0:0}", {123456789012345680.0}, "123456789012346000"},
        {"{0:0}", {1234567890123445.0}, "1234567890123440"},
        {"{0:0}", {1234567890123455.0}, "1234567890123460"},
        {"{0:0.0E+0}", {2.4499998f}, "2.5E+0"},
        {"{0:0E+0}", {0.49999999999999994}, "5E-1"},
        {"{0:0.00E+00}", {123456792.0f}, "1.23E+08"},
    });
}

TEST(StringFormatTest, PerMilleAndSectionsWithoutPlaceholders) {
    // The per mille sign multiplies by 1000, so 0.0015f becomes 1.5 and then 2. An empty negative
    // section falls back to the first one and keeps the automatic minus, which is why ";;" prints
    // just "-" for -5. A filled one such as (0) drops the minus, but -0.4 rounds to zero and so
    // uses the first section.
    ExpectCases({
        {"{0:0‰}", {1}, "1000‰"},
        {"{0:#0.00‰}", {0.03697}, "36.97‰"},
        {"{0:0‰}", {0.0015f}, "2‰"},
        {"{0:0.0%}", {0.0015f}, "0.2%"},
        {"{0:;;}", {-5}, "-"},
        {"{0:;;}", {5}, ""},
        {"{0:;;}", {0}, ""},
        {"{0:x;;}", {-5}, "-x"},
        {"{0:''}", {-5.0}, "-"},
        {"{0:0;;zero}", {-5}, "-5"},
        {"{0:0;;zero}", {0}, "zero"},
        {"{0:0;(0)}", {-5}, "(5)"},
        {"{0:0;(0)}", {-0.4}, "0"},
    });
}

// Standard formats with a precision round the exact binary value once; without one, the general
// form is the shortest text that reads back.
TEST(StringFormatTest, StandardPrecisionRoundsTheExactValue) {
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    // The double for 2.675 lies just below it, so e2 gives 2.67 where the custom pattern 0.00
    // gives 2.68. An exact tie such as 0.125 rounds away from zero. A precision of 0 after G means
    // none. G turns to an exponent when the precision cannot hold the integer digits: 103066448
    // has nine, so G8 does and G9 does not. Plain G takes the shortest digits, 10306645, and fills
    // up with a zero.
    ExpectCases({
        {"{0:G7}", {kFloatMax}, "3.402823E+38"},
        {"{0:G9}", {kFloatMax}, "3.40282347E+38"},
        {"{0:G}", {kFloatMax}, "3.4028235E+38"},
        {"{0:G17}", {0.1}, "0.10000000000000001"},
        {"{0:G16}", {0.1}, "0.1"},
        {"{0:G0}", {0.1}, "0.1"},
        {"{0:G9}", {0.1f}, "0.100000001"},
        {"{0:G8}", {0.1f}, "0.1"},
        {"{0:G7}", {103066448.0f}, "1.030664E+08"},
        {"{0:G8}", {103066448.0f}, "1.0306645E+08"},
        {"{0:G9}", {103066448.0f}, "103066448"},
        {"{0:G}", {103066448.0f}, "103066450"},
        {"{0:G1}", {0.25}, "0.3"},
        {"{0:E}", {kFloatMax}, "3.402823E+038"},
        {"{0:E16}", {0.1}, "1.0000000000000001E-001"},
        {"{0:E8}", {0.1f}, "1.00000001E-001"},
        {"{0:e2}", {2.675}, "2.67e+000"},
        {"{0:E0}", {2.5}, "3E+000"},
        {"{0:F2}", {0.125}, "0.13"},
        {"{0:F2}", {0.12499999999999999}, "0.12"},
        {"{0:F20}", {0.1}, "0.10000000000000000555"},
        {"{0:F0}", {1e23}, "99999999999999991611392"},
        {"{0:F1}", {2.4499998f}, "2.4"},
        {"{0:N0}", {123456792.0f}, "123,456,792"},
        {"{0:N2}", {16777217.0f}, "16,777,216.00"},
        {"{0:N1}", {-0.04999999999999999}, "0.0"},
    });
}

TEST(StringFormatTest, StandardFixedAndNumber) {
    // Without a precision, N and F use two decimals. The stored values decide the close cases:
    // 0.95 lies slightly below its decimal form and gives 0.9, while 0.005 lies slightly above and
    // gives 0.01. In 999.95 the carry creates a new group, 1,000.0.
    ExpectCases({
        {"{0:N0}", {1234.5}, "1,235"},
        {"{0:N}", {1234}, "1,234.00"},
        {"{0:N2}", {-1234567.891}, "-1,234,567.89"},
        {"{0:N1}", {999.95}, "1,000.0"},
        {"{0:N0}", {-0.4}, "0"},
        {"{0:n0}", {0}, "0"},
        {"{0:N0}", {std::numeric_limits<std::int64_t>::min()}, "-9,223,372,036,854,775,808"},
        {"{0:F2}", {2.675}, "2.67"},
        {"{0:F0}", {0.5}, "1"},
        {"{0:F1}", {0.95}, "0.9"},
        {"{0:F3}", {5}, "5.000"},
        {"{0:F2}", {-0.004}, "0.00"},
        {"{0:F}", {1.5f}, "1.50"},
        {"{0:F2}", {0.005}, "0.01"},
    });
}

TEST(StringFormatTest, GeneralShortestRoundTrip) {
    // Small values switch to an exponent below 0.0001, and with a precision large ones do so once
    // the integer digits exceed it, as in 1.23E+03 for G3. Negative zero prints as 0. NaN and the
    // infinities print as words whatever the pattern says.
    ExpectCases({
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {1.5f}, "1.5"},
        {"{0}", {100.0f}, "100"},
        {"{0}", {-17}, "-17"},
        {"{0}", {0.1}, "0.1"},
        {"{0}", {1.0 / 3}, "0.3333333333333333"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {0.00001}, "1E-05"},
        {"{0}", {-0.0}, "0"},
        {"{0}", {123456789012345680.0}, "1.2345678901234568E+17"},
        {"{0}", {3.4028235e38f}, "3.4028235E+38"},
        {"{0}", {16777216.0f}, "16777216"},
        {"{0}", {1e9f}, "1E+09"},
        {"{0:G}", {1234567.0f}, "1234567"},
        {"{0:G3}", {1234.5678}, "1.23E+03"},
        {"{0:g3}", {1234.5678}, "1.23e+03"},
        {"{0:G3}", {123456}, "1.23E+05"},
        {"{0:R}", {0.3f}, "0.3"},
        {"{0}", {std::nan("")}, "NaN"},
        {"{0}", {kInf}, "Infinity"},
        {"{0:0.0}", {-kInf}, "-Infinity"},
    });
}

TEST(StringFormatTest, ScientificAndHex) {
    // E pads the exponent to at least three digits, unlike the two of G. Hex shows the two's
    // complement at the width of the argument's type, so -1 gives eight digits as int and sixteen
    // as int64.
    ExpectCases({
        {"{0:E}", {12345.6789}, "1.234568E+004"},
        {"{0:e2}", {12345.6789}, "1.23e+004"},
        {"{0:E0}", {5}, "5E+000"},
        {"{0:E1}", {-0.00123}, "-1.2E-003"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0:X}", {-1}, "FFFFFFFF"},
        {"{0:X}", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
        {"{0:X8}", {0x2c45e}, "0002C45E"},
    });
}

TEST(StringFormatTest, AlignmentBracesAndKinds) {
    // The width counts UTF-16 units, not bytes: "가나" takes six bytes in UTF-8 but two units, so a
    // width of 4 adds two spaces. Padding comes after number formatting and never cuts longer
    // text. In "{{{0}}}" the outer pairs become single braces around the value. A format on a
    // string is ignored, and a null string prints nothing.
    ExpectCases({
        {"{0,5}|", {42}, "   42|"},
        {"{0,-5}|", {42}, "42   |"},
        {"{0, 5 }|", {42}, "   42|"},
        {"{0,4}|", {"가나"}, "  가나|"},
        {"{0,6:0.0}|", {3.14159}, "   3.1|"},
        {"{0,2}", {"long"}, "long"},
        {"{{{0}}}", {7}, "{7}"},
        {"{{}} }}{{", {}, "{} }{"},
        {"{{0}}", {1}, "{0}"},
        {"{1}/{0}/{1}", {1, 2}, "2/1/2"},
        {"{0} {1}", {true, false}, "True False"},
        {"{0}{1}", {'c', std::string("str")}, "cstr"},
        {"{0}|", {static_cast<const char*>(nullptr)}, "|"},
        {"{0:D2}", {"abc"}, "abc"},
        {"no placeholders", {}, "no placeholders"},
        {"", {}, ""},
    });
}

TEST(StringFormatTest, VariadicAndListFormsAgree) {
    const std::string name = "Tank";
    EXPECT_EQ(Format("{0} x{1:00} {2:0.0}s", name, 7, 1.25f), "Tank x07 1.3s");
    EXPECT_EQ(Format("{0} x{1:00} {2:0.0}s", {name, 7, 1.25f}), "Tank x07 1.3s");
    EXPECT_EQ(Format("plain"), "plain");
    // Small integer types must print as numbers rather than characters: 200, -3 and 5 join into
    // "200-35".
    EXPECT_EQ(Format("{0}{1}{2}", std::uint8_t{200}, short{-3}, 5u), "200-35");
}

struct BadCase {
    const char* pattern;
    std::vector<FormatArg> args;
    const char* expected;
    const char* logged;
};

TEST(StringFormatTest, BadPlaceholdersWarnAndStayAsWritten) {
    // A format may be known and still not suit the type: D and X refuse floating-point values, and
    // R refuses an int. The warning then names the type.
    const BadCase cases[] = {
        {"{1} left", {5}, "{1} left", "no argument"},
        {"{0:Q}", {5}, "{0:Q}", "\"Q\""},
        {"{0:D2}", {1.5}, "{0:D2}", "double"},
        {"{0:X}", {2.5f}, "{0:X}", "float"},
        {"{0:R}", {5}, "{0:R}", "int32"},
        {"{0:F100}", {1.0}, "{0:F100}", "F100"},
        {"a {x} b", {1}, "a {x} b", "malformed"},
        {"a {0", {1}, "a {0", "malformed"},
        {"{0,}", {1}, "{0,}", "malformed"},
        {"{ 0}", {1}, "{ 0}", "malformed"},
        {"b } c", {}, "b } c", "unmatched"},
    };
    for (const BadCase& c : cases) {
        ScopedLogCapture log;
        EXPECT_EQ(FormatSpan(c.pattern, c.args), c.expected) << c.pattern;
        ASSERT_EQ(log.Lines().size(), 1u) << c.pattern << ": " << log.Text();
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains(c.pattern)) << log.Text();
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
    ScopedLogCapture log;
    // Only the faulty placeholder stays as written, and the next one is still filled in.
    EXPECT_EQ(Format("{0:Q} and {1}", 1, 2), "{0:Q} and 2");
}

TEST(StringFormatTest, FormatNumberDirectly) {
    ScopedLogCapture log;
    EXPECT_EQ(FormatNumber(1234567, "#,###"), "1,234,567");
    EXPECT_EQ(FormatNumber(std::int64_t{-5}, "D3"), "-005");
    EXPECT_EQ(FormatNumber(2.5f, "0"), "3");
    EXPECT_EQ(FormatNumber(0.1f, ""), "0.1");
    EXPECT_EQ(FormatNumber(0.1f, "F9"), "0.100000001");
    // Widening keeps the float's stored value, and the shortest text that identifies it among
    // doubles is much longer than 0.1.
    EXPECT_EQ(FormatNumber(static_cast<double>(0.1f), ""), "0.10000000149011612");
    EXPECT_EQ(FormatNumber(static_cast<short>(-1), "X"), "FFFFFFFF");
    EXPECT_EQ(FormatNumber(5u, "D2"), "05");
    EXPECT_EQ(FormatNumber(std::numeric_limits<std::uint64_t>::max(), "X"), "FFFFFFFFFFFFFFFF");
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    // With no placeholder to leave in place, a format that does not fit falls back to the general
    // form and logs one line. This must follow the check above that the log is still empty.
    EXPECT_EQ(FormatNumber(1.5, "D2"), "1.5");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("D2")) << log.Text();
}

// The general form of any float or double must read back as the same value, and so must nine
// rounded significant digits of a float and seventeen of a double.
TEST(StringFormatTest, GeneralFormReadsBackExactly) {
    // The fixed seed makes every run test the same values, so a failure can be repeated.
    Random random(2024);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random.NextU64();
        // Random bit patterns spread over the whole exponent range, which evenly drawn numbers
        // would not. They also produce NaN and infinities, which are skipped below, since NaN
        // never equals itself.
        const auto single = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        const auto wide = std::bit_cast<double>(bits);
        if (std::isfinite(single)) {
            const std::string text = FormatNumber(single, "");
            // Reading with strtof rounds once, straight to float. Going through strtod and a cast
            // could round twice and miss the value.
            ASSERT_EQ(std::strtof(text.c_str(), nullptr), single) << text;
            const std::string nine = FormatNumber(single, "G9");
            ASSERT_EQ(std::strtof(nine.c_str(), nullptr), single) << nine;
        }
        if (std::isfinite(wide)) {
            const std::string text = FormatNumber(wide, "G");
            ASSERT_EQ(std::strtod(text.c_str(), nullptr), wide) << text;
            const std::string seventeen = FormatNumber(wide, "G17");
            ASSERT_EQ(std::strtod(seventeen.c_str(), nullptr), wide) << seventeen;
        }
    }
}

}  // namespace
}  // namespace engine
