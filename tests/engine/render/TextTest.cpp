// Text set in a glyph atlas: font loading, measuring, line breaks, alignment, UTF-8, atlas pages
// and glyphs that reach the picture. Uses a system font (DejaVu Sans) and skips without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"

namespace engine::test {
namespace {

// Checks how text is decoded, measured, wrapped, aligned and turned into quads. LoadSystemFont
// reads the font's bytes, GlyphAtlas::Create makes an atlas of one pixel size from them, and
// TextLayout uses that atlas to measure text or to add quads to a DrawList. TextMeasure looks at
// sizes, code points and quad counts, while TextDraw and its parameterised child TextAlign render
// the list and search the picture for lit pixels. Both fixtures skip their tests when the font
// file cannot be opened; GlyphAtlasCreate only leaves out its last checks.
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Returns null when the file cannot be opened; callers turn that into a skip or a shorter test.
std::shared_ptr<const FontResource> LoadSystemFont() {
    std::ifstream in(kFontFile, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    // The extra parentheses round the first iterator keep this line from being parsed as a
    // function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return std::make_shared<const FontResource>("Fonts/Test", kFontFile, std::move(bytes));
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would end only the helper and SetUp would go on with a null font.
#define REQUIRE_FONT(font)                                                             \
    if (!(font)) {                                                                     \
        GTEST_SKIP() << kFontFile << " is missing (Debian package fonts-dejavu-core)"; \
    }

class TextMeasure : public ::testing::Test {
  protected:
    void SetUp() override {
        font = LoadSystemFont();
        REQUIRE_FONT(font);
        atlas = GlyphAtlas::Create(font, 32);
        // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
        // atlas without checking it.
        ASSERT_NE(atlas, nullptr);
    }
    std::shared_ptr<const FontResource> font;
    std::shared_ptr<GlyphAtlas> atlas;
};

TEST_F(TextMeasure, WidthFollowsTheGlyphsAndHeightTheLines) {
    const TextSize narrow = TextLayout::Measure(*atlas, "iiii");
    const TextSize wide = TextLayout::Measure(*atlas, "WWWW");
    EXPECT_GT(narrow.width, 0);
    EXPECT_GT(wide.width, 2 * narrow.width);
    EXPECT_FLOAT_EQ(narrow.height, atlas->LineHeight());
    // A line's width is the sum of the advances plus the kerning of each pair, not the extent of
    // the ink.
    EXPECT_NEAR(TextLayout::Measure(*atlas, "ab").width,
                atlas->Get(U'a').advance + atlas->Get(U'b').advance + atlas->Kerning(U'a', U'b'),
                1e-4f);

    const TextSize two = TextLayout::Measure(*atlas, "WWWW\nii");
    EXPECT_FLOAT_EQ(two.width, wide.width) << "the widest line counts";
    EXPECT_FLOAT_EQ(two.height, 2 * atlas->LineHeight());
    // A lone line break separates two empty lines, and both count with their full height.
    EXPECT_FLOAT_EQ(TextLayout::Measure(*atlas, "\n").height, 2 * atlas->LineHeight());
    // The pair \r\n is one break; if each character broke the line, the height would be three
    // lines.
    EXPECT_FLOAT_EQ(TextLayout::Measure(*atlas, "a\r\nb").height, 2 * atlas->LineHeight());
    // Empty text has no line at all, so its height is 0, unlike that of a lone line break.
    const TextSize none = TextLayout::Measure(*atlas, "");
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);

    auto big = GlyphAtlas::Create(font, 64);
    ASSERT_NE(big, nullptr);
    EXPECT_NEAR(TextLayout::Measure(*big, "WWWW").width, 2 * wide.width, 2.0f);
}

TEST_F(TextMeasure, WrapsAtSpacesToFitAndOverflowsOnlyWithLongWords) {
    const float word = TextLayout::Measure(*atlas, "word").width;
    const float pair = TextLayout::Measure(*atlas, "word word").width;
    // Room for two words a line: six words make three lines.
    const TextSize wrapped = TextLayout::Measure(*atlas, "word word word word word word", pair + 1);
    // The limit is one unit above the measured pair, so rounding cannot push the second word to
    // the next line.
    EXPECT_FLOAT_EQ(wrapped.height, 3 * atlas->LineHeight());
    EXPECT_LE(wrapped.width, pair + 1);
    // A single word wider than the room stays on its line.
    const TextSize longWord = TextLayout::Measure(*atlas, "wordwordword", word);
    // Breaks happen at spaces, so a word without one keeps a single line and exceeds the limit.
    EXPECT_FLOAT_EQ(longWord.height, atlas->LineHeight());
    EXPECT_GT(longWord.width, word);
}

TEST_F(TextMeasure, DecodesUtf8AndReplacesBrokenBytes) {
    // Sequences of one, two and four bytes. C3 A9 carries the bits 3 and 0x29: 3 * 64 + 0x29 =
    // 0xE9.
    EXPECT_EQ(TextLayout::Decode("a\xC3\xA9\xF0\x9F\x98\x80"),
              (std::u32string{U'a', 0xE9, 0x1F600}));
    // The literal is split because a hex escape takes in every hex digit that follows: "\xFFb"
    // would be one escape. The b after the broken byte must survive.
    EXPECT_EQ(TextLayout::Decode("a\xFF"
                                 "b"),
              (std::u32string{U'a', 0xFFFD, U'b'}));
    // E2 announces three bytes but the text ends after two; the cut sequence gives one replacement
    // character, not one for each byte.
    EXPECT_EQ(TextLayout::Decode("\xE2\x82"), (std::u32string{0xFFFD}));
}

TEST_F(TextMeasure, FullPagesMoveOnToNewPages) {
    auto large = GlyphAtlas::Create(font, 400);
    ASSERT_NE(large, nullptr);
    std::string letters;
    for (char c = 'A'; c <= 'Z'; ++c) {
        letters += c;
    }
    DrawList list;
    // The rectangle is far smaller than the text, yet each letter still gets its quad.
    const int quads = TextLayout::Emit(list, *large, letters, {0, 0, 100, 100}, {});
    EXPECT_EQ(quads, 26);
    EXPECT_GT(large->PageCount(), 1) << "26 glyphs of 400 px do not fit one 1024 px page";
    for (int page = 0; page < large->PageCount(); ++page) {
        EXPECT_NE(large->PageTexture(page), nullptr);
    }
}

TEST(GlyphAtlasCreate, RefusesWhatItCannotUse) {
    ScopedLogCapture log;
    EXPECT_EQ(GlyphAtlas::Create(nullptr, 20), nullptr);
    auto junk = std::make_shared<const FontResource>(
        "Fonts/Junk", "junk.ttf", std::vector<std::uint8_t>{0, 1, 0, 0, 0, 9, 1, 2, 3});
    EXPECT_EQ(GlyphAtlas::Create(junk, 20), nullptr);
    EXPECT_TRUE(log.Contains("junk.ttf")) << log.Text();
    // A real font header whose table directory runs past the end of the bytes.
    std::vector<std::uint8_t> cut = {0, 1, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 'c', 'm', 'a', 'p'};
    cut.resize(40, 0);
    EXPECT_EQ(
        GlyphAtlas::Create(std::make_shared<const FontResource>("Fonts/Cut", "cut.ttf", cut), 20),
        nullptr);
    // These checks need a usable font. Without one they are left out and the refusals above still
    // count.
    if (auto font = LoadSystemFont()) {
        EXPECT_EQ(GlyphAtlas::Create(font, 0), nullptr);
        // Pointers are compared: the same font and size must give the very same atlas, another
        // size a different one.
        EXPECT_EQ(GlyphAtlas::Shared(font, 20), GlyphAtlas::Shared(font, 20));
        EXPECT_NE(GlyphAtlas::Shared(font, 20), GlyphAtlas::Shared(font, 21));
        // Empties the shared store so that these atlases do not carry over into later tests.
        GlyphAtlas::ClearShared();
    }
}

class TextDraw : public GlTest {
  protected:
    void SetUp() override {
        // The font is checked before GlTest::SetUp, so a missing font skips the test before any GL
        // setup.
        font = LoadSystemFont();
        REQUIRE_FONT(font);
        GlTest::SetUp();
    }

    // The bounding box of lit pixels: left, bottom, right, top (inclusive), or all -1.
    static std::array<int, 4> Lit(const Picture& picture) {
        std::array<int, 4> box{-1, -1, -1, -1};
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // Pixels at or below 64 of 255 are ignored, so faint smoothed edges do not widen
                // the box.
                if (picture.At(x, y)[0] > 64) {
                    // The first lit pixel has to replace the -1 values, because std::min would
                    // otherwise keep them for good.
                    if (box[0] < 0) {
                        box = {x, y, x, y};
                    }
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                           std::max(box[3], y)};
                }
            }
        }
        return box;
    }

    std::shared_ptr<const FontResource> font;
};

struct AlignCase {
    const char* name;
    TextAlignX x;
    TextAlignY y;
    // Where the glyph's box must sit in the 96 x 96 rect: -1 near the low side, 0 centred,
    // 1 near the high side.
    int horizontal;
    int vertical;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const AlignCase& c, std::ostream* out) {
    *out << c.name;
}

class TextAlign : public TextDraw, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlign, GlyphLandsWhereTheAlignmentPutsIt) {
    auto atlas = GlyphAtlas::Create(font, 24);
    ASSERT_NE(atlas, nullptr);
    DrawList list;
    TextStyle style;
    style.alignX = GetParam().x;
    style.alignY = GetParam().y;
    ASSERT_EQ(TextLayout::Emit(list, *atlas, "H", {16, 16, 96, 96}, style), 1);
    // The rectangle covers pixels 16 to 111 both ways, which leaves a margin of 16 where a
    // misplaced glyph would still be seen.
    const Picture picture = Draw(list, 128, 128);
    const auto box = Lit(picture);
    ASSERT_GE(box[0], 0) << "the glyph reached no pixel";
    // Takes the first and last lit column. Near the low side means starting within 6 pixels of 16,
    // near the high side ending at 100 to 111, and centred means a middle within 3 pixels of 64.
    const auto place = [](int low, int high, int side) {
        const float middle = 0.5f * static_cast<float>(low + high);
        if (side < 0) {
            return low >= 16 && low <= 22;
        }
        if (side > 0) {
            return high <= 111 && high >= 100;
        }
        return middle > 64 - 3 && middle < 64 + 3;
    };
    EXPECT_TRUE(place(box[0], box[2], GetParam().horizontal))
        << "lit columns " << box[0] << ".." << box[2];
    // Vertically the line box includes the space above capitals and below the baseline.
    const auto placeY = [](int low, int high, int side) {
        // Rows count upwards from the bottom, so top alignment is the high side (1) and bottom
        // alignment the low side (-1).
        if (side < 0) {
            return low >= 16 && low <= 28;
        }
        if (side > 0) {
            return high <= 111 && high >= 98;
        }
        const float middle = 0.5f * static_cast<float>(low + high);
        return middle > 64 - 5 && middle < 64 + 5;
    };
    EXPECT_TRUE(placeY(box[1], box[3], GetParam().vertical))
        << "lit rows " << box[1] << ".." << box[3];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextAlign,
    ::testing::Values(AlignCase{"LeftTop", TextAlignX::Left, TextAlignY::Top, -1, 1},
                      AlignCase{"CentreMiddle", TextAlignX::Center, TextAlignY::Middle, 0, 0},
                      AlignCase{"RightBottom", TextAlignX::Right, TextAlignY::Bottom, 1, -1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TextDraw, GlyphsAddedLaterInTheFrameDrawBesideEarlierOnes) {
    auto atlas = GlyphAtlas::Create(font, 24);
    ASSERT_NE(atlas, nullptr);
    DrawList list;
    TextStyle style;
    style.color = {1, 0, 0, 1};
    ASSERT_EQ(TextLayout::Emit(list, *atlas, "A", {0, 0, 32, 32}, style), 1);
    // "B" is new to the atlas: its page is rebuilt, yet "A" above must still draw.
    ASSERT_EQ(TextLayout::Emit(list, *atlas, "B", {32, 0, 32, 32}, style), 1);
    // Drawing comes after both Emit calls, so the quad of "A" is rendered with the atlas as it
    // stands once "B" has been added.
    const Picture picture = Draw(list, 64, 32);
    int left = 0;
    int right = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Column 32 is the shared edge of the two rectangles: what is lit before it belongs to
            // "A", the rest to "B".
            if (picture.At(x, y)[0] > 128) {
                (x < 32 ? left : right) += 1;
            }
        }
    }
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 20);
    EXPECT_EQ(picture.At(0, 0)[1], 0) << "text takes the style's colour";
}

TEST_F(TextDraw, SpacesAndEmptyTextDrawNothing) {
    auto atlas = GlyphAtlas::Create(font, 24);
    ASSERT_NE(atlas, nullptr);
    DrawList list;
    EXPECT_EQ(TextLayout::Emit(list, *atlas, "", {0, 0, 32, 32}, {}), 0);
    EXPECT_EQ(TextLayout::Emit(list, *atlas, "  \n ", {0, 0, 32, 32}, {}), 0);
    // The two letters and the replacement character for the broken byte make three quads; the
    // space makes none.
    EXPECT_EQ(TextLayout::Emit(list, *atlas, "a b\xFF", {0, 0, 32, 32}, {}), 3);
    EXPECT_TRUE(list.Items().size() == 3u);
}

}  // namespace
}  // namespace engine::test
