// Sprites and sprite atlases read through the loader: decoding, rectangles, pivots, shared
// textures, and the one-line reports for broken images and atlas files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TempAssetRoot.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempAssetRoot;

// The RGBA bytes of pixel (x, y) of a texture.
std::vector<std::uint8_t> PixelAt(const Texture& texture, int x, int y) {
    // Pixels lie row after row without padding, four bytes each, so in a texture 3 wide pixel (2,
    // 1) starts at byte (1 * 3 + 2) * 4 = 20 and ends before byte 24. Nothing here checks the
    // range, so callers assert the texture's size first.
    const auto start = static_cast<std::size_t>((y * texture.Width() + x) * 4);
    const auto pixels = texture.Pixels();
    return {pixels.begin() + static_cast<std::ptrdiff_t>(start),
            pixels.begin() + static_cast<std::ptrdiff_t>(start + 4)};
}

// WritePng returns the path it wrote, which is later compared with the texture's File(), so one
// image is followed from disk through the loader to its decoded bytes.
TEST(ResourcesSpriteTest, SinglePngIsOneSpriteOverTheWholeImage) {
    TempAssetRoot root;
    // Three channels on disk: the loader must still hand out RGBA8 with opaque alpha.
    const auto file = root.WritePng("Bg/stage1_2.png", 3, 2, 3, TempAssetRoot::Pattern(3, 2, 3));
    Resources resources({root.Path()});

    const auto sprite = resources.LoadSprite("Bg/stage1_2");
    ASSERT_NE(sprite, nullptr);
    // The name is the last part of the path, without folder or extension.
    EXPECT_EQ(sprite->Name(), "stage1_2");
    EXPECT_EQ(sprite->Width(), 3);
    EXPECT_EQ(sprite->Height(), 2);
    EXPECT_EQ(sprite->NativeSize().width, 3);
    EXPECT_EQ(sprite->NativeSize().height, 2);
    // A plain image has no atlas entry to give it a rectangle or pivot: it starts at (0, 0), spans
    // the full size and has its pivot in the middle.
    EXPECT_EQ(sprite->Rect().x, 0);
    EXPECT_EQ(sprite->Rect().y, 0);
    EXPECT_FLOAT_EQ(sprite->PivotX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->PivotY(), 0.5f);

    const Texture& texture = *sprite->GetTexture();
    EXPECT_EQ(texture.File(), file);
    // Assertions rather than expectations, because PixelAt trusts this size: with fewer than 3 * 2
    // * 4 = 24 bytes it would read outside the buffer.
    ASSERT_EQ(texture.Width(), 3);
    ASSERT_EQ(texture.Height(), 2);
    ASSERT_EQ(texture.Pixels().size(), 3u * 2u * 4u);
    // Top row first: (2, 1) is the last pixel of the bottom row.
    EXPECT_EQ(PixelAt(texture, 0, 0), (std::vector<std::uint8_t>{0, 1, 2, 255}));
    // On disk this pixel is the last three of 18 bytes, 87, 88 and 89; the fourth value, 255, is
    // the alpha the loader adds.
    EXPECT_EQ(PixelAt(texture, 2, 1), (std::vector<std::uint8_t>{87, 88, 89, 255}));
}

TEST(ResourcesSpriteTest, ASizesOnlyLoaderReadsTheSizeAndDecodesNoPixels) {
    TempAssetRoot root;
    root.WritePng("Bg/wide.png", 5, 3, 4, TempAssetRoot::Pattern(5, 3, 4));
    // The eight-byte PNG signature is right, but the ten bytes after it are no header chunk, so
    // there is no size to read. A check of the signature alone would let this file through.
    root.Write("Bg/broken.png", std::string("\x89PNG\r\n\x1A\nnot really", 18));
    Resources resources({root.Path()});
    resources.SetSizesOnly(true);
    const auto sprite = resources.LoadSprite("Bg/wide");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Width(), 5);
    EXPECT_EQ(sprite->Height(), 3);
    // The texture object exists and carries the size, yet holds no pixels. The decode counter
    // staying at 0 shows that the size was not got by decoding the image and dropping the result.
    EXPECT_FALSE(sprite->GetTexture()->HasPixels());
    EXPECT_EQ(resources.ImagesDecoded(), 0);
    // Skipping the pixels must not hide a broken file: a header that cannot be read still gives
    // null and a message naming the file.
    ScopedLogCapture log;
    EXPECT_EQ(resources.LoadSprite("Bg/broken"), nullptr);
    EXPECT_TRUE(log.Contains("broken.png")) << log.Text();
}

// The windowed game decodes images on threads while its window opens: the texture knows its
// size at once and gives the very pixels a decode on the spot would.
TEST(ResourcesSpriteTest, ImagesDecodedAheadMatchTheOnesDecodedOnTheSpot) {
    TempAssetRoot root;
    // The shapes cover three, four and one channel, an odd width, a single row and a single pixel,
    // so a mistake in row length or channel expansion would show in at least one of them.
    const struct {
        const char* name;
        int width, height, channels;
    } shapes[] = {
        {"Bg/rgb", 3, 2, 3}, {"Bg/rgba", 5, 7, 4}, {"Bg/grey", 4, 1, 1}, {"Bg/dot", 1, 1, 4}};
    for (const auto& shape : shapes) {
        root.WritePng(std::string(shape.name) + ".png", shape.width, shape.height, shape.channels,
                      TempAssetRoot::Pattern(shape.width, shape.height, shape.channels));
    }
    // Two loaders are needed because each caches what it loads: asking one loader twice would
    // return the same sprite and compare its pixels with themselves.
    Resources onTheSpot({root.Path()});
    Resources ahead({root.Path()});
    ahead.SetDecodeImagesAhead(true);
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const auto later = ahead.LoadSprite(shape.name);
        ASSERT_NE(later, nullptr);
        // The size is checked before Pixels() is called, since it has to be right while the decode
        // may still be running.
        EXPECT_EQ(later->Width(), shape.width) << "the size is known before the pixels";
        EXPECT_EQ(later->Height(), shape.height);
        const auto now = onTheSpot.LoadSprite(shape.name);
        ASSERT_NE(now, nullptr);
        const auto expected = now->GetTexture()->Pixels();
        // Pixels() has to hand over the finished image here, however far the decode had got when
        // LoadSprite returned.
        const auto got = later->GetTexture()->Pixels();
        // The sizes must be known to match first: this form of std::equal takes no end for the
        // second range and reads as many bytes from it as the first one holds.
        ASSERT_EQ(got.size(), expected.size());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.begin()));
    }
    // Both counts are read after Pixels() was called on each of the four textures, one per shape,
    // so no decode is still outstanding.
    EXPECT_EQ(ahead.ImagesDecoded(), 4);
    EXPECT_EQ(ahead.DecodedTextures().size(), 4u) << "the renderer uploads what was decoded";
}

TEST(ResourcesSpriteTest, AnImageDecodedAheadThatFailsIsReportedWithItsFile) {
    TempAssetRoot root;
    // One good image is encoded in memory and cut at two places, so the length of the file is the
    // only thing wrong with either copy.
    std::string png = TempAssetRoot::EncodePng(6, 6, 4, TempAssetRoot::Pattern(6, 6, 4));
    // The header (signature and IHDR, 33 bytes) reads; the image data after it is cut off.
    root.Write("Bg/cut.png", png.substr(0, 45));
    // Twenty bytes are the signature (8), the chunk's length and type (8) and the width (4). The
    // height is missing, so even the size cannot be known.
    root.Write("Bg/headless.png", png.substr(0, 20));
    Resources resources({root.Path()});
    resources.SetDecodeImagesAhead(true);
    ScopedLogCapture log;
    // The damage lies behind the header, so the load itself succeeds. The failure belongs to the
    // later decode, and callers must be ready for a sprite that has a size but no pixels.
    const auto cut = resources.LoadSprite("Bg/cut");
    ASSERT_NE(cut, nullptr) << "its size is read from the header";
    EXPECT_EQ(cut->Width(), 6);
    // HasPixels() is asked before the log is searched, because the decode may not be finished when
    // LoadSprite returns.
    EXPECT_FALSE(cut->GetTexture()->HasPixels());
    EXPECT_TRUE(log.Contains("cut.png")) << log.Text();
    EXPECT_EQ(resources.LoadSprite("Bg/headless"), nullptr) << "no header, no size, no sprite";
    EXPECT_TRUE(log.Contains("headless.png")) << log.Text();
}

// This builds the texture directly with a decoder function in place of a file. The size given to
// the constructor stands for the one read from the header, and the decoder's answer must agree
// with it.
TEST(ResourcesSpriteTest, ATextureDecodedAheadTakesOnlyPixelsOfItsHeadersSize) {
    ScopedLogCapture log;
    const Texture texture(3, 3, "liar.png", [] {
        Texture::Decoded decoded;
        // The result is consistent in itself, 2 * 2 * 4 = 16 bytes for a 2 x 2 image, so the
        // mismatch with the promised 3 x 3 is the only reason to drop it.
        decoded.pixels.assign(2 * 2 * 4, 9);
        decoded.width = 2;
        decoded.height = 2;
        return decoded;
    });
    EXPECT_FALSE(texture.HasPixels());
    // The size from the header stays after the pixels are dropped, because sprites may already
    // have been laid out with it.
    EXPECT_EQ(texture.Width(), 3);
    EXPECT_TRUE(log.Contains("liar.png")) << log.Text();
}

TEST(ResourcesSpriteTest, ReleasedPixelsLeaveTheSize) {
    // The texture is const and can still release its pixels: the pixel store may change behind a
    // const reference, while width and height do not. Code holding a view from Pixels() must not
    // use it after a release.
    const Texture texture(std::vector<std::uint8_t>(2 * 2 * 4, 7), 2, 2, "two.png");
    ASSERT_TRUE(texture.HasPixels());
    texture.ReleasePixels();
    EXPECT_FALSE(texture.HasPixels());
    EXPECT_TRUE(texture.Pixels().empty());
    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.Height(), 2);
}

TEST(ResourcesSpriteTest, UndecodableImagesAreReportedWithTheFile) {
    TempAssetRoot root;
    // A valid 4 x 4 image is the base of the damaged cases, so each of them breaks in exactly the
    // place where it was cut or patched.
    const std::string png = TempAssetRoot::EncodePng(4, 4, 4, TempAssetRoot::Pattern(4, 4, 4));
    // The chunk after the header (at byte 33) claims 1.8 GB in a file of a few dozen bytes.
    std::string overlong = png;
    // A PNG chunk starts with its length, four bytes with the highest first. The string needs its
    // explicit length of 4: built from the bare literal it would stop at the first zero byte, and
    // replace would then shorten the file instead of patching it.
    overlong.replace(33, 4, std::string("\x6f\x00\x00\x1a", 4));
    // The truncated case keeps 40 bytes, one short of a complete eight-byte chunk head at 33,
    // while the last case keeps 41, so its head is whole and no data follows. The empty case shows
    // that a file of no bytes counts as a bad image, not as a missing one.
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"text", "hello, I am not a picture", "PNG"},
        {"truncated", png.substr(0, 40), "PNG"},
        {"empty", "", "PNG"},
        {"overlong", overlong, "runs past the end of the file"},
        // The same length in a chunk whose head is the file's last bytes.
        {"overlong at the end", overlong.substr(0, 33 + 8), "runs past the end of the file"},
    };
    for (const auto& [name, bytes, says] : cases) {
        SCOPED_TRACE(name);
        const auto file = root.Write(std::string("Sprites/") + name + ".png", bytes);
        Resources resources({root.Path()});
        // A fresh capture for each case makes the count of one line below refer to this image
        // alone.
        ScopedLogCapture log;
        EXPECT_EQ(resources.LoadSprite(std::string("Sprites/") + name), nullptr);
        // The assertion also guards the uses of Lines()[0] that follow.
        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos) << log.Text();
        EXPECT_NE(log.Lines()[0].text.find(says), std::string::npos) << log.Text();
    }
}

// Each test gets its own folder, loader and 8 x 4 image, and writes the atlas JSON it needs
// itself. The image may be written after the loader is built, because files are looked for only
// when something is loaded.
class ResourcesAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _image = _root.WritePng("Atlases/Units.png", 8, 4, 4, TempAssetRoot::Pattern(8, 4, 4));
    }

    // The order of these members matters: they are initialised from top to bottom, and _resources
    // takes its root from _root.Path(), so _root has to come first. Destruction runs the other
    // way, so the loader goes before its folder.
    TempAssetRoot _root;
    fs::path _image;
    Resources _resources{{_root.Path()}};
};

TEST_F(ResourcesAtlasTest, SpritesKeepTheirRectanglesPivotsAndOrder) {
    // The entries leave out different optional keys. bullet_0 gives no pivot at all and ghost_1
    // only pivotY, which shows that each pivot falls back to 0.5 on its own. The rectangle of
    // ghost_1 ends exactly at the right edge (5 + 3 = 8) and the bottom edge (2 + 2 = 4), the
    // furthest that is still allowed.
    _root.Write("Atlases/Units.json", R"({"image": "Units.png", "sprites": [
        {"name": "tank_left", "x": 0, "y": 0, "w": 4, "h": 4, "pivotX": 0.25, "pivotY": 0},
        {"name": "bullet_0", "x": 4, "y": 0, "w": 4, "h": 1},
        {"name": "ghost_1", "x": 5, "y": 2, "w": 3, "h": 2, "pivotY": 1, "opaqueTop": 1,
         "outline": [[0, 0], [1, 0], [0.5, 1]]}
    ]})");
    const auto atlas = _resources.LoadAtlas("Units");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Name(), "Units");
    // File() of the atlas is the JSON file; the image's path is held by the texture and checked
    // further down.
    EXPECT_EQ(atlas->File(), _root.Path() / "Atlases/Units.json");
    // The names come in the order of the file. Sorted by name, bullet_0 would be first.
    EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"tank_left", "bullet_0", "ghost_1"}));

    struct Expected {
        const char* name;
        PixelRect rect;
        float pivotX;
        float pivotY;
        int opaqueTop;
    };
    const Expected expected[] = {
        {"tank_left", {0, 0, 4, 4}, 0.25f, 0.0f, 0},
        {"bullet_0", {4, 0, 4, 1}, 0.5f, 0.5f, 0},
        {"ghost_1", {5, 2, 3, 2}, 0.5f, 1.0f, 1},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const auto sprite = atlas->GetSprite(e.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Name(), e.name);
        EXPECT_EQ(sprite->Rect().x, e.rect.x);
        EXPECT_EQ(sprite->Rect().y, e.rect.y);
        EXPECT_EQ(sprite->Width(), e.rect.width);
        EXPECT_EQ(sprite->Height(), e.rect.height);
        EXPECT_EQ(sprite->NativeSize().width, e.rect.width);
        EXPECT_EQ(sprite->NativeSize().height, e.rect.height);
        EXPECT_FLOAT_EQ(sprite->PivotX(), e.pivotX);
        EXPECT_FLOAT_EQ(sprite->PivotY(), e.pivotY);
        EXPECT_EQ(sprite->OpaqueTop(), e.opaqueTop);
        // The same texture object, not an equal copy: the sprites of an atlas differ only in their
        // rectangles and share one set of pixels.
        EXPECT_EQ(sprite->GetTexture(), atlas->GetTexture());
    }
    // Without the optional keys the shapes stay empty, so code that draws a sprite can tell from
    // an empty outline or ring that there is none.
    EXPECT_TRUE(atlas->GetSprite("tank_left")->Outline().empty());
    EXPECT_TRUE(atlas->GetSprite("tank_left")->FaintInterior().empty());
    EXPECT_TRUE(atlas->GetSprite("tank_left")->Ring().Empty());
    const std::vector<Vec2>& outline = atlas->GetSprite("ghost_1")->Outline();
    ASSERT_EQ(outline.size(), 3u);
    // Outline points are fractions of the sprite's own rectangle, not pixels, and come through as
    // written in the JSON.
    EXPECT_FLOAT_EQ(outline[2].x, 0.5f);
    EXPECT_FLOAT_EQ(outline[2].y, 1.0f);
    EXPECT_EQ(atlas->GetTexture()->File(), _image);
    EXPECT_EQ(atlas->GetTexture()->Width(), 8);
    EXPECT_EQ(atlas->GetTexture()->Height(), 4);

    // The rectangle divided by the image size: u runs from 5 / 8 to (5 + 3) / 8 = 1, and v from 2
    // / 4 to (2 + 2) / 4 = 1. v grows downwards like y, so nothing is flipped.
    const TextureUv uv = atlas->GetSprite("ghost_1")->Uv();
    EXPECT_FLOAT_EQ(uv.u0, 5.0f / 8.0f);
    EXPECT_FLOAT_EQ(uv.v0, 0.5f);
    EXPECT_FLOAT_EQ(uv.u1, 1.0f);
    EXPECT_FLOAT_EQ(uv.v1, 1.0f);
}

TEST_F(ResourcesAtlasTest, AFaintInteriorIsReadWithItsAlphaAndLeavesABandRoundIt) {
    // The first sprite has an outline and a visible middle; the second has no outline and an alpha
    // of 0. Zero is a valid alpha and must not be taken for a missing one.
    _root.Write("Atlases/Units.json", R"({"image": "Units.png", "sprites": [
        {"name": "range", "x": 0, "y": 0, "w": 4, "h": 4,
         "outline": [[0, 0], [1, 0], [1, 1], [0, 1]],
         "faintInterior": {"alpha": 0.1608,
                           "polygon": [[0.25, 0.25], [0.75, 0.25], [0.75, 0.75], [0.25, 0.75]]}},
        {"name": "halo", "x": 4, "y": 0, "w": 4, "h": 4,
         "faintInterior": {"alpha": 0, "polygon": [[0.5, 0.1], [0.9, 0.5], [0.5, 0.9], [0.1, 0.5]]}}
    ]})");
    const auto atlas = _resources.LoadAtlas("Units");
    ASSERT_NE(atlas, nullptr);
    for (const char* name : {"range", "halo"}) {
        SCOPED_TRACE(name);
        const auto sprite = atlas->GetSprite(name);
        ASSERT_EQ(sprite->FaintInterior().size(), 4u);
        // The ring is the part of the sprite between its outline and the faint polygon, cut into
        // triangles. Its area is measured instead of its vertices, so the test does not depend on
        // how the ring is divided up.
        const UnitMesh& ring = sprite->Ring();
        ASSERT_FALSE(ring.Empty());
        float area = 0;
        // Three indices make one triangle. Writing i + 2 on the left avoids size() - 2, which
        // would wrap round to a huge number for an empty list because the type is unsigned.
        for (std::size_t i = 0; i + 2 < ring.indices.size(); i += 3) {
            const Vec2 a = ring.points[ring.indices[i]];
            const Vec2 b = ring.points[ring.indices[i + 1]];
            const Vec2 c = ring.points[ring.indices[i + 2]];
            // Half the cross product is a signed area: a triangle wound the other way would be
            // subtracted, so the sum also catches wrong winding.
            area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        }
        // The whole square (the one without an outline too) less the middle.
        EXPECT_NEAR(area, name == std::string("range") ? 0.75f : 0.68f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(atlas->GetSprite("range")->FaintAlpha(), 0.1608f);
    EXPECT_FLOAT_EQ(atlas->GetSprite("halo")->FaintAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(atlas->GetSprite("range")->FaintInterior()[2].x, 0.75f);
}

TEST_F(ResourcesAtlasTest, LookupsOfAbsentSpritesReturnNothing) {
    _root.Write("Atlases/Units.json",
                R"({"image":"Units.png","sprites":[{"name":"a","x":0,"y":0,"w":1,"h":1}]})");
    const auto atlas = _resources.LoadAtlas("Units");
    ASSERT_NE(atlas, nullptr);
    ScopedLogCapture log;
    EXPECT_EQ(atlas->GetSprite("b"), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << "GetSprite is a plain query: " << log.Text();

    // Going through the loader yields the very sprite the atlas holds, since the loader returns
    // the cached atlas.
    EXPECT_EQ(_resources.LoadAtlasSprite("Units", "a"), atlas->GetSprite("a"));
    EXPECT_EQ(_resources.LoadAtlasSprite("Units", "b"), nullptr);
    // One line for all the lookups above: GetSprite stays silent and LoadAtlasSprite reports an
    // absent name, so code that merely wants to ask should use the former.
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    EXPECT_NE(log.Lines()[0].text.find("\"b\""), std::string::npos) << log.Text();
    EXPECT_NE(log.Lines()[0].text.find("\"Units\""), std::string::npos) << log.Text();
}

TEST_F(ResourcesAtlasTest, ImageIsFoundBesideTheJsonFileAndSharedWithItsSprite) {
    const auto image =
        _root.WritePng("Atlases/Monsters/chapter1.png", 2, 2, 4, TempAssetRoot::Pattern(2, 2, 4));
    // The image name is taken relative to the folder of the JSON file, here Atlases/Monsters.
    // Looked up from Atlases or from the root, chapter1.png would not be found.
    _root.Write("Atlases/Monsters/chapter1.json",
                R"({"image":"chapter1.png","sprites":[{"name":"e","x":0,"y":0,"w":2,"h":2}]})");
    const auto atlas = _resources.LoadAtlas("Monsters/chapter1");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetTexture()->File(), image);
    // The same file loaded as a plain sprite is decoded once and shares the pixels.
    const auto whole = _resources.LoadSprite("Atlases/Monsters/chapter1");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetTexture(), atlas->GetTexture());
}

// One broken atlas file and what its report must say. Every fragment has to occur in the same log
// line, and the label serves as the test's name, so it must be unique and made of letters and
// digits.
struct AtlasErrorCase {
    const char* label;
    const char* json;
    std::vector<std::string> fragments;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const AtlasErrorCase& errorCase, std::ostream* out) {
    *out << errorCase.label;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base and make the class ambiguous.
class ResourcesAtlasErrorTest : public ResourcesAtlasTest,
                                public ::testing::WithParamInterface<AtlasErrorCase> {};

TEST_P(ResourcesAtlasErrorTest, OneLineNamesTheFileAndTheFault) {
    // This file lies in the root, one level above Atlases, so "../NotAnImage.png" is an allowed
    // path and the failure must come from its contents, not from the path check.
    _root.Write("NotAnImage.png", "plain text");
    // A real image just outside the root, so an image path escaping the root would load.
    fs::copy_file(_image, _root.Outside() / "outside.png");
    // The name Bad can be reused by each case because each parameter runs with a new fixture: a
    // failure remembered by one loader cannot reach the next.
    const auto file = _root.Write("Atlases/Bad.json", GetParam().json);

    ScopedLogCapture log;
    EXPECT_EQ(_resources.LoadAtlas("Bad"), nullptr);
    // Exactly one line, so the loader has to stop at the first fault and must not report it again
    // on the way out.
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    const std::string& line = log.Lines()[0].text;
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    for (const std::string& fragment : GetParam().fragments) {
        EXPECT_NE(line.find(fragment), std::string::npos) << "\"" << fragment << "\" in " << line;
    }
}

// Apart from its one fault each entry is well formed, so the expected message can have only one
// cause. The limits follow from the 8 x 4 image: x 6 with width 4 ends at 10, and y 1 with height
// 4 ends at 5. In RectHuge x + w does not fit a 32-bit int, so a plain sum could wrap and seem to
// fit; 4294967296 is 2 to the 32nd and would become 0 if cut to 32 bits. FaintPolygonClockwise is
// a valid triangle with its last two points swapped.
const AtlasErrorCase kAtlasErrors[] = {
    {"NotJson", R"({"image": "Units.png", )", {"not valid JSON"}},
    {"NotAnObject", R"(["Units.png"])", {"not an object"}},
    {"ImageMissing", R"({"sprites": []})", {"\"image\"", "missing"}},
    {"SpritesMissing", R"({"image": "Units.png"})", {"\"sprites\"", "missing"}},
    {"SpritesNotArray", R"({"image": "Units.png", "sprites": {}})", {"\"sprites\"", "array"}},
    {"NameMissing",
     R"({"image": "Units.png", "sprites": [{"name": "a", "x": 0, "y": 0, "w": 1, "h": 1},
                                            {"x": 0, "y": 0, "w": 1, "h": 1}]})",
     {"sprite #1", "\"name\"", "missing"}},
    {"WidthMissing",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "h": 4}]})",
     {"\"tank\"", "\"w\"", "missing"}},
    {"HeightNotInteger",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 2.5}]})",
     {"\"tank\"", "\"h\"", "integer"}},
    {"WidthZero",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 0, "h": 4}]})",
     {"\"tank\"", "at least 1"}},
    {"PivotOutOfRange",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "pivotX": 1.5}]})",
     {"\"tank\"", "\"pivotX\"", "between 0 and 1"}},
    {"PivotNotNumber",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "pivotY": "top"}]})",
     {"\"tank\"", "\"pivotY\"", "not a number"}},
    {"OpaqueTopPastTheBottom",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "opaqueTop": 4}]})",
     {"\"tank\"", "\"opaqueTop\"", "within the height 4"}},
    {"OpaqueTopNotInteger",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "opaqueTop": "2"}]})",
     {"\"tank\"", "\"opaqueTop\"", "integer"}},
    {"OutlineTooShort",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "outline": [[0, 0], [1, 1]]}]})",
     {"\"tank\"", "\"outline\"", "3 to 8 points"}},
    {"OutlinePointNotAPair",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "outline": [[0, 0], [1, 0], [1]]}]})",
     {"\"tank\"", "\"outline\"", "[x, y] pairs"}},
    {"OutlineOutsideTheSprite",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "outline": [[0, 0], [1.5, 0], [1, 1]]}]})",
     {"\"tank\"", "\"outline\"", "between 0 and 1"}},
    {"FaintInteriorNotAnObject",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "faintInterior": [[0.2, 0.2], [0.8, 0.2], [0.5, 0.8]]}]})",
     {"\"tank\"", "\"faintInterior\"", "\"alpha\" and \"polygon\""}},
    {"FaintInteriorWithoutAlpha",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "faintInterior": {"polygon": [[0.2, 0.2], [0.8, 0.2], [0.5, 0.8]]}}]})",
     {"\"tank\"", "\"faintInterior\"", "\"alpha\" and \"polygon\""}},
    {"FaintAlphaAboveOne",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "faintInterior": {"alpha": 1.5, "polygon": [[0.2, 0.2], [0.8, 0.2], [0.5, 0.8]]}}]})",
     {"\"tank\"", "\"alpha\"", "between 0 and 1"}},
    {"FaintPolygonTooShort",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "faintInterior": {"alpha": 0.2, "polygon": [[0.2, 0.2], [0.8, 0.2]]}}]})",
     {"\"tank\"", "\"polygon\"", "3 to 16 points"}},
    {"FaintPolygonPointNotAPair",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "faintInterior": {"alpha": 0.2, "polygon": [[0.2, 0.2], [0.8, 0.2], ["0.5", 0.8]]}}]})",
     {"\"tank\"", "\"polygon\"", "[x, y] pairs"}},
    {"FaintPolygonClockwise",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "faintInterior": {"alpha": 0.2, "polygon": [[0.2, 0.2], [0.5, 0.8], [0.8, 0.2]]}}]})",
     {"\"tank\"", "\"polygon\"", "convex and anticlockwise"}},
    {"FaintPolygonNotConvex",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "faintInterior": {"alpha": 0.2, "polygon": [[0.2, 0.2], [0.8, 0.2], [0.5, 0.4], [0.5, 0.8]]}}]})",
     {"\"tank\"", "\"polygon\"", "convex and anticlockwise"}},
    {"FaintPolygonOutsideTheOutline",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "outline": [[0, 0], [1, 0], [0, 1]], "faintInterior": {"alpha": 0.2, "polygon": [[0.2, 0.2], [0.8, 0.2], [0.8, 0.8]]}}]})",
     {"\"tank\"", "\"polygon\"", "inside the outline"}},
    {"FaintPolygonOutsideTheSprite",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 4, "h": 4, "faintInterior": {"alpha": 0.2, "polygon": [[0.2, 0.2], [1.2, 0.2], [0.5, 0.8]]}}]})",
     {"\"tank\"", "\"polygon\"", "inside the outline"}},
    {"RectPastRightEdge",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 6, "y": 0, "w": 4, "h": 4}]})",
     {"\"tank\"", "outside", "Units.png", "8 x 4"}},
    {"RectPastBottomEdge",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 1, "w": 4, "h": 4}]})",
     {"\"tank\"", "outside"}},
    {"RectNegative",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": -1, "y": 0, "w": 2, "h": 2}]})",
     {"\"tank\"", "outside"}},
    {"RectHuge",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 2147483647, "y": 0, "w": 2147483647, "h": 2}]})",
     {"\"tank\"", "outside"}},
    {"CoordinateOutOfIntRange",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 4294967296, "y": 0, "w": 2, "h": 2}]})",
     {"\"tank\"", "\"x\"", "out of range"}},
    {"DuplicateName",
     R"({"image": "Units.png", "sprites": [{"name": "tank", "x": 0, "y": 0, "w": 1, "h": 1},
                                            {"name": "tank", "x": 1, "y": 0, "w": 1, "h": 1}]})",
     {"\"tank\"", "twice"}},
    {"ImageFileMissing", R"({"image": "Nope.png", "sprites": []})", {"Nope.png", "not found"}},
    {"ImageNotPng", R"({"image": "../NotAnImage.png", "sprites": []})", {"NotAnImage.png", "PNG"}},
    {"ImageLeavesRoots",
     R"({"image": "../../outside.png", "sprites": []})",
     {"outside.png", "refused"}},
    {"ImageAbsolute", R"({"image": "/etc/hostname", "sprites": []})", {"/etc/hostname", "refused"}},
};

// The last argument names each test after its label instead of a number, giving names that end in
// /NotJson or /RectHuge and can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Atlas, ResourcesAtlasErrorTest, ::testing::ValuesIn(kAtlasErrors),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

}  // namespace
}  // namespace engine
