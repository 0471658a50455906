// Damaged fonts: each kind of damage is refused by the check, by the loader with the file's
// name, and by the glyph atlas, instead of crashing the rasteriser.
#include "engine/resources/FontCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TempAssetRoot.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that cannot be opened gives an empty vector and no error; TheShippedFontPasses is the
// test that reports this with the path.
Bytes SystemFont() {
    std::ifstream in(kFontFile, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Font files store numbers with the high byte first, so the bytes 01 02 read as 0x0102. These
// helpers do not check `at` against the size.
std::uint32_t U16(const Bytes& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 8) | b[at + 1];
}
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return (U16(b, at) << 16) | U16(b, at + 2);
}
// Only the low 16 bits of `v` are stored; the casts drop the rest.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v >> 16);
    Put16(b, at + 2, v & 0xFFFF);
}

/// Offset of table `tag` in a single-font file.
std::size_t TableOffset(const Bytes& b, const char* tag) {
    // The table count is at byte 4 and the 16-byte directory entries start at byte 12. An entry
    // begins with its tag and holds the table's offset 8 bytes in.
    for (std::size_t i = 0; i < U16(b, 4); ++i) {
        const std::size_t entry = 12 + i * 16;
        if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(entry))) {
            return U32(b, entry + 8);
        }
    }
    // ADD_FAILURE marks the test as failed without returning, which a function with a result
    // needs; the 0 only lets the caller carry on.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

/// Offset in the file of glyph `g` (through "loca"), for a font with long locations.
std::size_t GlyphOffset(const Bytes& b, std::size_t g) {
    // The format field of "head" decides how "loca" is read, and both forms are handled. Long
    // entries are 4-byte offsets; short ones are 2 bytes and hold half the offset, hence the
    // doubling. Glyph 40's entry is thus at `loca` + 160 or `loca` + 80.
    const bool longLocations = U16(b, TableOffset(b, "head") + 50) == 1;
    const std::size_t loca = TableOffset(b, "loca");
    const std::size_t at = longLocations ? U32(b, loca + g * 4) : U16(b, loca + g * 2) * 2;
    return TableOffset(b, "glyf") + at;
}

/// The first glyph whose outline is simple (contours >= 1), from glyph `from` on.
std::size_t SimpleGlyph(const Bytes& b, std::size_t from) {
    // The loop has no upper limit, so the font must contain such a glyph at or after `from`.
    for (std::size_t g = from;; ++g) {
        const std::size_t at = GlyphOffset(b, g);
        // Equal neighbouring locations mean a glyph without an outline, such as a space, whose
        // bytes belong to the next glyph. The first field of an outline is its signed contour
        // count: positive for a simple glyph, negative for a composite one.
        if (GlyphOffset(b, g + 1) != at && static_cast<std::int16_t>(U16(b, at)) > 0) {
            return g;
        }
    }
}

std::size_t CompositeGlyph(const Bytes& b) {
    for (std::size_t g = 1;; ++g) {
        const std::size_t at = GlyphOffset(b, g);
        if (GlyphOffset(b, g + 1) != at && static_cast<std::int16_t>(U16(b, at)) < 0) {
            return g;
        }
    }
}

// `apply` edits a healthy font in place, and `reason` is a piece of text that must occur in the
// problem reported for it.
struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class FontDamageTest : public ::testing::TestWithParam<Damage> {
  protected:
    // Each call reads the font again, so damage never carries over from one test to another.
    Bytes Damaged() {
        Bytes bytes = SystemFont();
        GetParam().apply(bytes);
        return bytes;
    }
};

TEST(FontCheckTest, TheShippedFontPasses) {
    const Bytes font = SystemFont();
    ASSERT_FALSE(font.empty()) << kFontFile;
    // An empty string is the check's answer for a sound font.
    EXPECT_EQ(FontCheck::Problem(font), "");
}

TEST_P(FontDamageTest, TheCheckNamesTheDamage) {
    const std::string problem = FontCheck::Problem(Damaged());
    EXPECT_NE(problem.find(GetParam().reason), std::string::npos) << problem;
}

TEST_P(FontDamageTest, TheGlyphAtlasRefusesItInsteadOfCrashing) {
    // The font resource is built directly from the bytes, without the loader, so the refusal has
    // to come from the atlas.
    auto font = std::make_shared<const FontResource>("Fonts/Damaged", "damaged.ttf", Damaged());
    ScopedLogCapture log;
    const std::shared_ptr<GlyphAtlas> atlas = GlyphAtlas::Create(font, 24);
    if (atlas) {  // were it accepted, drawing every character must still be safe
        for (char32_t c = 32; c < 0x600; ++c) {
            (void)atlas->Get(c);
        }
    }
    EXPECT_EQ(atlas, nullptr);
    EXPECT_TRUE(log.Contains("damaged.ttf")) << log.Text();
}

TEST_P(FontDamageTest, TheLoaderRefusesItWithItsFileName) {
    testing::TempAssetRoot root;
    const Bytes bytes = Damaged();
    // The string is built from iterators and so keeps the zero bytes of the font.
    root.Write("Fonts/Main.ttf", std::string(bytes.begin(), bytes.end()));
    Resources resources({root.Path()});
    ScopedLogCapture log;
    EXPECT_EQ(resources.LoadFont("Fonts/Main"), nullptr);
    EXPECT_TRUE(log.Contains("Main.ttf")) << log.Text();
    EXPECT_TRUE(log.Contains(GetParam().reason)) << log.Text();
}

// Eight cases run through three tests each. The case name becomes part of the test name, so it
// must be unique and made of letters, digits or underscores. In the one-line cases the new count
// outgrows its table: 0x7FFF contours need 65534 bytes of end points, 0xFFFF metrics 262140 bytes,
// and 0xFFFF kerning pairs 393210 bytes. 0x7FFF is also the largest count that is still positive,
// so the glyph stays a simple one.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontDamageTest,
    ::testing::Values(
        Damage{"CutShort", [](Bytes& b) { b.resize(b.size() / 2); }, "outside the file"},
        Damage{"LocationBeyondGlyphs",
               [](Bytes& b) {
                   const std::size_t loca = TableOffset(b, "loca");
                   const bool wide = U16(b, TableOffset(b, "head") + 50) == 1;
                   if (wide) {
                       // Glyph 40 now starts almost 2 GiB into "glyf".
                       Put32(b, loca + 40 * 4, 0x7FFFFFF0);
                   } else {
                       // A short entry is doubled when read, so this stands for byte 131040.
                       Put16(b, loca + 40 * 2, 0xFFF0);
                   }
               },
               "\"loca\" entry"},
        Damage{"ContourEndsTooMany",
               [](Bytes& b) { Put16(b, GlyphOffset(b, SimpleGlyph(b, 36)), 0x7FFF); }, "glyph"},
        Damage{"PointCountHuge",
               [](Bytes& b) {
                   const std::size_t at = GlyphOffset(b, SimpleGlyph(b, 36));
                   const std::size_t contours = U16(b, at);
                   // The end points follow the 10-byte glyph header, two bytes per contour, and
                   // the last one is the highest point index. 0xFFFE therefore claims 65535
                   // points. With two contours the write goes to `at` + 12.
                   Put16(b, at + 10 + (contours - 1) * 2, 0xFFFE);
               },
               "glyph"},
        Damage{"CompositeNamesItself",
               [](Bytes& b) {
                   const std::size_t g = CompositeGlyph(b);
                   // After the 10-byte header come the component's 2-byte flags and then the
                   // number of the glyph it uses. Pointing that at the glyph itself would make a
                   // reader that follows components recurse without end.
                   Put16(b, GlyphOffset(b, g) + 12, static_cast<std::uint32_t>(g));
               },
               "refer back"},
        Damage{"TooManyMetrics", [](Bytes& b) { Put16(b, TableOffset(b, "hhea") + 34, 0xFFFF); },
               "out of range"},
        Damage{"KerningPairsBeyondTable",
               [](Bytes& b) { Put16(b, TableOffset(b, "kern") + 10, 0xFFFF); }, "\"kern\""},
        Damage{"CharacterMapSearchFields",
               [](Bytes& b) {
                   const std::size_t cmap = TableOffset(b, "cmap");
                   // Each format 4 subtable is changed, so it does not matter which one a reader
                   // picks. Records are 8 bytes from `cmap` + 4, with the subtable's offset in
                   // their second half.
                   for (std::size_t i = 0; i < U16(b, cmap + 2); ++i) {
                       const std::size_t sub = cmap + U32(b, cmap + 4 + i * 8 + 4);
                       if (U16(b, sub) == 4) {
                           // This field is the search range, which must be twice a power of two;
                           // 0xFFFE is 2 * 32767 and so can never be right.
                           Put16(b, sub + 8, 0xFFFE);
                       }
                   }
               },
               "search fields"}),
    [](const ::testing::TestParamInfo<Damage>& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace engine
