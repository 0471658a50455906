// Drawing on a real GL context: exact pixels of solid and textured quads, blending, draw calls
// per batch, radial fills and the texture upload cache (uploading what the loader decoded).
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "GlTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TempAssetRoot.h"

namespace engine::test {
namespace {

// Draws small lists through the fixture's Draw, which renders over opaque black into a fresh
// target and reads the pixels back, then compares single pixels, pixel counts and the draw
// statistics. Pixel positions count from the bottom-left, like quad positions. The later tests
// call the renderer's TextureCache directly and count uploads, using textures whose decoding is
// held back by a gate to fix the order of events. Without a GL context the fixture skips the
// tests, or fails them where drawing is required.
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};

// The fixture makes a new window and renderer for each test, so upload counts start at zero.
class RendererTest : public GlTest {};

TEST_F(RendererTest, SolidQuadCoversExactlyItsPixels) {
    DrawList list;
    Quad quad = Quad::FromRect(16, 8, 32, 16);
    quad.color = {1, 0, 0, 1};
    list.AddQuad(quad, nullptr);
    const Picture picture = Draw(list, 64, 64);
    // The quad spans x 16 to 48 and y 8 to 24, with the far edges excluded, so its last pixel is
    // (47, 23). The corners and their outer neighbours catch a shift by one pixel; the count
    // catches strays elsewhere.
    EXPECT_EQ(picture.At(16, 8), kRed);
    EXPECT_EQ(picture.At(47, 23), kRed);
    EXPECT_EQ(picture.At(15, 8), kBlack);
    EXPECT_EQ(picture.At(48, 23), kBlack);
    EXPECT_EQ(picture.At(16, 7), kBlack);
    EXPECT_EQ(picture.At(16, 24), kBlack);
    EXPECT_EQ(picture.CountNot(kBlack), 32 * 16);
}

TEST_F(RendererTest, ClippedItemsShowOnlyInsideTheirClip) {
    DrawList list;
    // The clip covers x 4 to 11 and y 2 to 7, well inside the red quad, so the visible edges come
    // from the clip and not from the quad.
    list.PushClip({4, 2, 8, 6});
    Quad clipped = Quad::FromRect(0, 0, 32, 32);
    clipped.color = {1, 0, 0, 1};
    list.AddQuad(clipped, nullptr);
    list.PopClip();
    Quad free = Quad::FromRect(20, 20, 4, 4);
    free.color = {0, 1, 0, 1};
    list.AddQuad(free, nullptr);
    const Picture picture = Draw(list, 32, 32);
    EXPECT_EQ(picture.At(4, 2), kRed);
    EXPECT_EQ(picture.At(11, 7), kRed);
    EXPECT_EQ(picture.At(3, 2), kBlack);
    EXPECT_EQ(picture.At(12, 7), kBlack);
    EXPECT_EQ(picture.At(4, 8), kBlack);
    EXPECT_EQ(picture.At(21, 21), (Rgba{0, 255, 0, 255})) << "the clip ends at PopClip";
    EXPECT_EQ(picture.CountNot(kBlack), 8 * 6 + 4 * 4);
    // The quads share the plain colour but not the clip, and a clip holds for a whole draw call.
    EXPECT_EQ(lastStats.drawCalls, 2);
}

TEST_F(RendererTest, SpriteRectangleShowsTheRightWayUp) {
    // An 8 x 4 texture: the left half yellow; the right half in 2 x 2 blocks of red | green over
    // blue | white. The sprite is the right half.
    const Rgba yellow{255, 255, 0, 255};
    const Rgba red{255, 0, 0, 255};
    const Rgba green{0, 255, 0, 255};
    const Rgba blue{0, 0, 255, 255};
    const Rgba white{255, 255, 255, 255};
    std::vector<std::uint8_t> pixels;
    // Texture rows run from the top down while the picture is read from the bottom up, so y < 2
    // here is the upper half on screen.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Rgba& c =
                x < 4 ? yellow : (y < 2 ? (x < 6 ? red : green) : (x < 6 ? blue : white));
            for (int channel : c) {
                pixels.push_back(static_cast<std::uint8_t>(channel));
            }
        }
    }
    // The rectangle starts at x = 4, past the yellow half; yellow in the result would mean the
    // sprite's offset was ignored.
    const Sprite sprite("corner", MakeTexture(8, 4, pixels), {4, 0, 4, 4});
    DrawList list;
    // Four texels stretched over 64 pixels make each 2 x 2 block 32 pixels wide, with centres at
    // 16 and 48. There the neighbouring texels have one colour, so filtering leaves it exact.
    Quad quad = Quad::FromRect(0, 0, 64, 64);
    quad.uv = sprite.Uv();
    list.AddQuad(quad, sprite.GetTexture());
    const Picture picture = Draw(list, 64, 64);
    // Sampled at block centres: linear filtering blends neighbours near block edges.
    EXPECT_EQ(picture.At(16, 48), red) << "top-left";
    EXPECT_EQ(picture.At(48, 48), green) << "top-right";
    EXPECT_EQ(picture.At(16, 16), blue) << "bottom-left";
    EXPECT_EQ(picture.At(48, 16), white) << "bottom-right";
}

TEST_F(RendererTest, BlendsByAlphaAndTintsByColour) {
    DrawList list;
    Quad half = Quad::FromRect(0, 0, 8, 8);
    // Half-transparent white over black comes to about 127.5, and drivers may round either way,
    // hence the tolerance of 1.
    half.color = {1, 1, 1, 0.5f};
    list.AddQuad(half, nullptr);
    Quad tinted = Quad::FromRect(8, 0, 8, 8);
    tinted.color = {0, 1, 1, 1};
    // The quad's colour multiplies the texture channel by channel: 255 * 0, 128 * 1 and 255 * 1
    // give 0, 128, 255.
    list.AddQuad(tinted, SolidTexture(255, 128, 255));
    const Picture picture = Draw(list, 16, 8);
    const Rgba mixed = picture.At(4, 4);
    EXPECT_NEAR(mixed[0], 128, 1);
    EXPECT_NEAR(mixed[1], 128, 1);
    EXPECT_EQ(mixed[3], 255) << "an opaque background stays opaque";
    const Rgba tint = picture.At(12, 4);
    EXPECT_EQ(tint[0], 0);
    EXPECT_NEAR(tint[1], 128, 1);
    EXPECT_EQ(tint[2], 255);
}

// An opaque picture is drawn without blending; what comes after it still blends.
TEST_F(RendererTest, BlendsAgainAfterAnOpaqueBatch) {
    DrawList list;
    list.AddQuad(Quad::FromRect(0, 0, 16, 8), SolidTexture(0, 0, 255));
    // Covers the right half of the blue quad. If blending stayed off after the opaque batch, this
    // half would be full red with no blue left.
    Quad half = Quad::FromRect(8, 0, 8, 8);
    half.color = {1, 0, 0, 0.5f};
    list.AddQuad(half, nullptr);
    const Picture picture = Draw(list, 16, 8);
    EXPECT_EQ(picture.At(4, 4), (Rgba{0, 0, 255, 255}));
    const Rgba mixed = picture.At(12, 4);
    EXPECT_NEAR(mixed[0], 128, 1);
    EXPECT_NEAR(mixed[2], 128, 1);
    EXPECT_EQ(mixed[3], 255);
}

// Items gathered out of submission order where they share no pixel; the overlap shows the
// item submitted last.
TEST_F(RendererTest, GatheredItemsLeaveOverlapsInPaintersOrder) {
    const auto red = SolidTexture(255, 0, 0);
    const auto green = SolidTexture(0, 255, 0);
    DrawList list;
    list.AddQuad(Quad::FromRect(0, 0, 4, 4), red);
    list.AddQuad(Quad::FromRect(8, 0, 4, 4), green);
    list.AddQuad(Quad::FromRect(10, 0, 6, 4), red);  // over the green one's right half
    // Sits above the second red quad without touching it, so it can move past it into the first
    // green batch. The second red one overlaps green and cannot join the first red, which leaves
    // three calls.
    list.AddQuad(Quad::FromRect(0, 4, 4, 4), green);
    const Picture picture = Draw(list, 16, 8);
    EXPECT_EQ(picture.At(2, 2), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(picture.At(9, 2), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(picture.At(11, 2), (Rgba{255, 0, 0, 255})) << "the later red covers the green";
    EXPECT_EQ(picture.At(2, 6), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(lastStats.drawCalls, 3) << "red | green, green | red";
}

struct BatchCase {
    const char* name;
    std::vector<int> textures;  // per quad: 0 plain, 1 or 2 a texture
    // Either empty, which puts the quads on layer 0, or one entry per quad, since it is indexed
    // alongside the textures.
    std::vector<int> layers;
    int drawCalls;
};

void PrintTo(const BatchCase& c, std::ostream* out) {
    *out << c.name;
}

// The GL fixture is an ordinary test class, so the parameter comes in through this second base.
class RendererBatching : public GlTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(RendererBatching, DrawsOneCallPerTextureRun) {
    const std::shared_ptr<const Texture> textures[] = {nullptr, SolidTexture(255, 0, 0),
                                                       SolidTexture(0, 255, 0)};
    DrawList list;
    const BatchCase& c = GetParam();
    for (std::size_t i = 0; i < c.textures.size(); ++i) {
        // Neighbours share an edge, and touching counts as overlap, so alternating textures cannot
        // be gathered. With gaps between the quads the expected draw calls would be lower.
        Quad quad = Quad::FromRect(static_cast<float>(i), 0, 1, 1);
        quad.layer = c.layers.empty() ? 0 : c.layers[i];
        list.AddQuad(quad, textures[c.textures[i]]);
    }
    (void)Draw(list, 16, 4);
    EXPECT_EQ(lastStats.drawCalls, c.drawCalls);
    // Batching changes the number of calls but not the geometry: two triangles for each quad.
    EXPECT_EQ(lastStats.triangles, static_cast<int>(c.textures.size()) * 2);
}

// In LayersGroupRuns the first and third quads lie on layer 0 with one texture and the others on
// layer 1 with the second, so sorting by layer turns four runs into two.
INSTANTIATE_TEST_SUITE_P(Cases, RendererBatching,
                         ::testing::Values(BatchCase{"SameTexture", {1, 1, 1, 1, 1}, {}, 1},
                                           BatchCase{"PlainColours", {0, 0, 0}, {}, 1},
                                           BatchCase{"Alternating", {1, 2, 1, 2}, {}, 4},
                                           BatchCase{"RunsOfTwo", {1, 1, 2, 2, 0, 0}, {}, 3},
                                           BatchCase{
                                               "LayersGroupRuns", {1, 2, 1, 2}, {0, 1, 0, 1}, 2},
                                           BatchCase{"Empty", {}, {}, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

struct RadialCase {
    const char* name;
    // The side where the sweep starts: 0 bottom, 1 right, 2 top, 3 left.
    int origin;
    bool clockwise;
    bool litRight;
    bool litTop;
};

void PrintTo(const RadialCase& c, std::ostream* out) {
    *out << c.name;
}

class RendererRadial : public GlTest, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(RendererRadial, QuarterFillCoversOneQuadrant) {
    DrawList list;
    list.AddFilledQuad(Quad::FromRect(0, 0, 64, 64), nullptr,
                       {QuadFillMethod::Radial360, 0.25f, GetParam().origin, GetParam().clockwise});
    const Picture picture = Draw(list, 64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (x == 31 || x == 32 || y == 31 || y == 32) {
                continue;  // pixels on the centre lines may go either way
            }
            // A pixel is lit when it lies in the expected half both across and up, which leaves
            // one quadrant.
            const bool inside = (x >= 32) == GetParam().litRight && (y >= 32) == GetParam().litTop;
            // Stops at the first wrong pixel; a wrong quadrant would otherwise report thousands.
            ASSERT_EQ(picture.At(x, y) != kBlack, inside) << "pixel " << x << ", " << y;
        }
    }
}

// Clockwise from the bottom the sweep heads left, so a quarter turn fills the lower-left quadrant;
// counter-clockwise it fills the lower-right. Each other origin turns this picture by a quarter.
INSTANTIATE_TEST_SUITE_P(Origins, RendererRadial,
                         ::testing::Values(RadialCase{"Bottom", 0, true, false, false},
                                           RadialCase{"BottomCounter", 0, false, true, false},
                                           RadialCase{"Right", 1, true, true, false},
                                           RadialCase{"Top", 2, true, true, true},
                                           RadialCase{"Left", 3, true, false, true},
                                           RadialCase{"LeftCounter", 3, false, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RendererTest, UploadsEachTextureOnceAndFreesDeadOnes) {
    auto texture = SolidTexture(0, 0, 255);
    DrawList list;
    list.AddQuad(Quad::FromRect(0, 0, 4, 4), texture);
    (void)Draw(list, 4, 4);
    (void)Draw(list, 4, 4);
    EXPECT_EQ(renderer->Textures().Uploads(), 1);
    EXPECT_EQ(renderer->Textures().Size(), 1u);

    // Both references must go, the list's and the test's, before the texture is dead. The cache
    // drops its GPU copy during the next Draw.
    list.Clear();
    texture.reset();
    (void)Draw(list, 4, 4);
    EXPECT_EQ(renderer->Textures().Size(), 0u) << "a dead texture's GPU copy is freed";

    // Whatever address the next texture gets, it shows its own pixels.
    for (int round = 0; round < 4; ++round) {
        const auto green = static_cast<std::uint8_t>(60 * round);
        // A new texture may be given the address of one freed earlier. A cache that looked at the
        // address alone would then show the old pixels, which is why the green value changes each
        // round.
        auto next = SolidTexture(0, green, 0);
        list.Clear();
        list.AddQuad(Quad::FromRect(0, 0, 4, 4), next);
        EXPECT_EQ(Draw(list, 4, 4).At(1, 1), (Rgba{0, green, 0, 255})) << "round " << round;
    }
}

TEST_F(RendererTest, UploadsWhatTheLoaderDecodedBeforeItIsDrawn) {
    testing::TempAssetRoot root;
    root.WritePng("a.png", 2, 2, 4, testing::TempAssetRoot::Pattern(2, 2, 4));
    root.WritePng("b.png", 2, 2, 4, testing::TempAssetRoot::Pattern(2, 2, 4));
    Resources resources({root.Path()});
    // The same cache that Draw uses, so uploads made directly and uploads made by drawing add up
    // in one count.
    TextureCache& textures = renderer->Textures();
    const auto a = resources.LoadSprite("a");
    ASSERT_NE(a, nullptr);
    textures.UploadDecoded(resources);
    EXPECT_EQ(textures.Uploads(), 1);

    const auto b = resources.LoadSprite("b");
    ASSERT_NE(b, nullptr);
    textures.UploadDecoded(resources);
    // The repeated call must find nothing new, so the total stays at one upload per sprite.
    textures.UploadDecoded(resources);
    EXPECT_EQ(textures.Uploads(), 2) << "each decoded texture goes up once";

    DrawList list;
    list.AddQuad(Quad::FromRect(0, 0, 4, 4), a->GetTexture());
    // Covers the first quad completely; the upload count is what matters here, not the picture.
    list.AddQuad(Quad::FromRect(0, 0, 4, 4), b->GetTexture());
    (void)Draw(list, 4, 4);
    EXPECT_EQ(textures.Uploads(), 2) << "drawing uploads nothing more";
}

// A texture whose decode on its thread ends only when the test opens the gate. Should the code
// under test wait for it, the gate opens by itself after a while, so the test fails (the upload
// happened) instead of hanging.
class GatedDecode {
  public:
    // Reads the future from the gate's promise, so the promise must be declared before it: members
    // are initialised in declaration order. The thread starts in the body, when the members it
    // uses through this already exist.
    GatedDecode() : _opened(_gate.get_future().share()) {
        _failSafe = std::thread([this, done = _done.get_future()] {
            // Waits for the destructor's signal, up to five seconds. A normal test wakes it early,
            // so the limit costs no time unless something is really stuck.
            if (done.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
                Open();
            }
        });
    }
    // The order matters. Opening first releases a decode that still waits, the signal then ends
    // the fail-safe's wait, and the join keeps the thread from touching members that are gone.
    // Destroying a thread that was not joined would end the program.
    ~GatedDecode() {
        Open();
        _done.set_value();
        _failSafe.join();
    }
    // The fail-safe thread holds a pointer to this object, so a copy could not take it over.
    GatedDecode(const GatedDecode&) = delete;
    GatedDecode& operator=(const GatedDecode&) = delete;

    /// A 1 x 1 texture of `pixel`, decoded once the gate opens.
    std::shared_ptr<const Texture> Make(const std::vector<std::uint8_t>& pixel) {
        // The decode function keeps its own copies of the future and the pixel, so it does not
        // depend on this object while it waits.
        return std::make_shared<const Texture>(1, 1, "gated.png", [opened = _opened, pixel] {
            opened.wait();
            return Texture::Decoded{pixel, 1, 1, {}};
        });
    }
    void Open() {
        // The test, the fail-safe thread and the destructor may each open the gate, possibly at
        // the same moment. Setting a promise twice throws, so the flag lets just one of them
        // through.
        std::call_once(_once, [this] { _gate.set_value(); });
    }

  private:
    std::promise<void> _gate;
    // Shared, because each texture made here waits on its own copy; a plain future can be waited
    // for by a single owner.
    std::shared_future<void> _opened;
    std::once_flag _once;
    std::promise<void> _done;
    std::thread _failSafe;
};

TEST_F(RendererTest, LeavesATextureStillDecodingForALaterCall) {
    GatedDecode gate;
    TextureCache& textures = renderer->Textures();
    const auto slow = gate.Make({0, 0, 255, 255});
    const auto ready = SolidTexture(0, 255, 0);
    // Weak pointers, so the list handed to the cache does not keep the textures alive; the two
    // locals above do that.
    const std::vector<std::weak_ptr<const Texture>> decoded{slow, ready};

    textures.UploadDecoded(decoded);
    EXPECT_EQ(textures.Uploads(), 1) << "the ready texture goes up, the other is not waited for";
    EXPECT_EQ(textures.StillDecoding(), 1u);

    gate.Open();
    (void)slow->Pixels();  // its decode has ended
    // The same list again: the pending texture goes up now, and the one already uploaded is
    // skipped, so the count rises by one and not two.
    textures.UploadDecoded(decoded);
    EXPECT_EQ(textures.Uploads(), 2);
    EXPECT_EQ(textures.StillDecoding(), 0u);
    textures.UploadDecoded(decoded);
    EXPECT_EQ(textures.Uploads(), 2) << "each texture goes up once";
}

TEST_F(RendererTest, ATextureDrawnBeforeItsUploadGoesUpWhenDrawn) {
    GatedDecode gate;
    TextureCache& textures = renderer->Textures();
    const auto slow = gate.Make({0, 0, 255, 255});
    const std::vector<std::weak_ptr<const Texture>> decoded{slow};
    // The gate is still shut, so this call only leaves the texture waiting. That sets up the case
    // where drawing gets there first.
    textures.UploadDecoded(decoded);
    ASSERT_EQ(textures.Uploads(), 0);

    // Drawn before a later call took it: it goes up as it is drawn, with its own pixels.
    gate.Open();
    DrawList list;
    list.AddQuad(Quad::FromRect(0, 0, 4, 4), slow);
    EXPECT_EQ(Draw(list, 4, 4).At(2, 2), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(textures.Uploads(), 1);

    textures.UploadDecoded(decoded);
    EXPECT_EQ(textures.Uploads(), 1) << "a texture drawn already is not uploaded again";
    // Being drawn must also take the texture off the waiting count, or it would be reported as
    // decoding for good.
    EXPECT_EQ(textures.StillDecoding(), 0u);
}

TEST_F(RendererTest, EmptyTextureDrawsWhiteAndSaysSo) {
    // The capture has to exist before the drawing below, where the message may be written.
    ScopedLogCapture log;
    // A 0 x 0 texture has no texel to sample. White in its place lets the quad's own colour
    // through, so the quad stays visible, and the log names the texture at fault.
    auto empty = std::make_shared<const Texture>(std::vector<std::uint8_t>{}, 0, 0, "empty.png");
    DrawList list;
    list.AddQuad(Quad::FromRect(0, 0, 4, 4), empty);
    EXPECT_EQ(Draw(list, 4, 4).At(2, 2), (Rgba{255, 255, 255, 255}));
    EXPECT_TRUE(log.Contains("empty.png")) << log.Text();
}

}  // namespace
}  // namespace engine::test
