// UTF-8 and UTF-16 conversions, including the replacement of ill-formed input.
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds the expected bytes by shifting, low byte first, so the result does not depend on the byte
// order of the host. The ill-formed input tests use it to run one table through both the UTF-16
// string functions and the little-endian byte functions.
Bytes LittleEndian(std::u16string_view units) {
    Bytes bytes;
    for (const char16_t unit : units) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

TEST(UtfTest, KoreanAndEmojiBothWays) {
    const std::string korean = "안녕하세요, 탱크!";
    EXPECT_EQ(Utf8ToUtf16(korean), u"안녕하세요, 탱크!");
    EXPECT_EQ(Utf16ToUtf8(u"안녕하세요, 탱크!"), korean);
    EXPECT_EQ(Utf8ToUtf16Le("한"), (Bytes{0x5C, 0xD5}));

    const std::string emoji = "A\xF0\x9F\x98\x80";  // A, U+1F600
    // 0x1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00.
    EXPECT_EQ(Utf8ToUtf16(emoji), (std::u16string{u'A', 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf8ToUtf16Le(emoji), (Bytes{0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE}));
    const Bytes le = Utf8ToUtf16Le(emoji);
    EXPECT_EQ(Utf16LeToUtf8(le), emoji);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(emoji)), emoji);
}

struct BadUtf8 {
    const char* name;
    std::string bytes;
    std::u16string expected;
};

TEST(UtfTest, IllFormedUtf8BecomesReplacementCharacters) {
    // A sequence that starts well but is cut short becomes one U+FFFD, as E2 82 does. Bytes that
    // cannot belong together are replaced one by one: 80 is not allowed after E0, so E0 80 80
    // gives three. Some literals are split because a hex escape would otherwise take in a
    // following letter such as b.
    const BadUtf8 cases[] = {
        {"stray continuation", "\x80", u"\uFFFD"},
        {"invalid byte",
         "a\xFF"
         "b",
         u"a\uFFFDb"},
        {"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"lead F5", "\xF5", u"\uFFFD"},
        {"truncated at the end", "\xE2\x82", u"\uFFFD"},
        {"truncated before ASCII", "\xE2\x82x", u"\uFFFDx"},
        {"truncated four bytes",
         "\xF0\x9F\x98"
         "a",
         u"\uFFFDa"},
        {"truncated then valid", "\xE2\xE2\x82\xAC", u"\uFFFD\u20AC"},
    };
    for (const BadUtf8& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.bytes), c.expected) << c.name;
        EXPECT_EQ(Utf8ToUtf16Le(c.bytes), LittleEndian(c.expected)) << c.name;
        // Comparing with the number of UTF-16 units works only because no expected text here needs
        // a surrogate pair.
        EXPECT_EQ(Utf8CodePointCount(c.bytes), c.expected.size()) << c.name;
    }
}

struct BadUtf16 {
    const char* name;
    std::u16string units;
    std::string expected;
};

TEST(UtfTest, LoneSurrogatesBecomeReplacementCharacters) {
    // The unit after a lone high surrogate must not be swallowed, so the A survives. A reversed
    // pair counts as two lone surrogates.
    const BadUtf16 cases[] = {
        {"lone high", std::u16string{0xD800}, "\xEF\xBF\xBD"},
        {"lone low", std::u16string{u'a', 0xDC00, u'b'},
         "a\xEF\xBF\xBD"
         "b"},
        {"high then letter", std::u16string{0xD800, u'A'},
         "\xEF\xBF\xBD"
         "A"},
        {"reversed pair", std::u16string{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const BadUtf16& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(c.units), c.expected) << c.name;
        EXPECT_EQ(Utf16LeToUtf8(LittleEndian(c.units)), c.expected) << c.name;
    }
}

TEST(UtfTest, LittleEndianBytes) {
    // An odd byte at the end is dropped without a replacement character.
    EXPECT_EQ(Utf16LeToUtf8(Bytes{0x41, 0x00, 0x42}), "A");
    EXPECT_EQ(Utf16LeToUtf8(Bytes{}), "");
    EXPECT_EQ(Utf16LeToUtf8(Bytes{0x00, 0xD8}), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16LeToUtf8(Bytes{0x5C, 0xD5, 0x5C}), "한");
    EXPECT_TRUE(Utf8ToUtf16Le("").empty());
}

// Every Unicode scalar value survives UTF-16 -> UTF-8 -> UTF-16, with the UTF-8 length the
// encoding rules give.
TEST(UtfTest, EveryScalarValueRoundTrips) {
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates are not scalar values and would come back as U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        std::u16string units;
        // The pair is computed here so that the check does not lean on the converter under test.
        // The last value, 0x10FFFF, gives DBFF and DFFF.
        if (cp >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(cp);
        }
        const std::string utf8 = Utf16ToUtf8(units);
        // One to four bytes carry 7, 11, 16 and 21 bits, hence the limits 0x80, 0x800 and 0x10000.
        const std::size_t length = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        ASSERT_EQ(utf8.size(), length) << std::hex << static_cast<std::uint32_t>(cp);
        ASSERT_EQ(Utf8ToUtf16(utf8), units) << std::hex << static_cast<std::uint32_t>(cp);
        ASSERT_EQ(Utf8CodePointCount(utf8), 1u) << std::hex << static_cast<std::uint32_t>(cp);
        ASSERT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le(utf8)), utf8)
            << std::hex << static_cast<std::uint32_t>(cp);
    }
}

}  // namespace
}  // namespace engine
