// Screenshots of UI scenes through the windowed loop and the program: known objects appear where
// their layout puts them (sampled colours, not a golden picture), letterbox bars stay black, the
// camera's grading changes the picture, and 300 sprites of one atlas cost one draw call.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "UiDrawSupport.h"
#include "engine/app/AppLoop.h"
#include "engine/platform/Window.h"
#include "engine/resources/TempAssetRoot.h"
#include "engine/ui/RectMask.h"

namespace engine::test {
namespace {

using Rgb = std::array<int, 3>;

/// A PNG read back, addressed like the screen: origin bottom-left.
struct Png {
    // Both sizes stay 0 and `pixels` stays empty until Load has decoded a file, so check the size
    // before sampling.
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, top row first

    static Png Load(const std::filesystem::path& file) {
        Png png;
        int channels = 0;
        // The final 4 asks stb_image for four channels whatever the file holds, so the copy below
        // can count four bytes per pixel.
        unsigned char* data =
            stbi_load(file.string().c_str(), &png.width, &png.height, &channels, 4);
        if (data != nullptr) {
            png.pixels.assign(data, data + static_cast<std::size_t>(png.width) *
                                               static_cast<std::size_t>(png.height) * 4);
            stbi_image_free(data);
        }
        return png;
    }
    [[nodiscard]] Rgb At(int x, int y) const {
        // Rows are stored from the top, so `y` is flipped. In a 270 x 480 picture, At(72, 365)
        // reads row 480 - 1 - 365 = 114, which starts at byte (114 * 270 + 72) * 4 = 123408.
        // Nothing is range-checked here: `x` and `y` must lie inside the picture.
        const std::size_t at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }
};

::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance = 8) {
    // The tolerance applies to each channel separately and is inclusive: with the default 8, a
    // blue of 110 still matches 102 and 111 does not. It absorbs rounding while keeping the
    // scene's colours apart.
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "colour " << actual[0] << "," << actual[1] << "," << actual[2] << " is not "
                   << expected[0] << "," << expected[1] << "," << expected[2];
        }
    }
    return ::testing::AssertionSuccess();
}

// Only the variable's presence counts, so even an empty value turns a missing GL context from a
// skip into a failure.
bool RequireGl() {
    return std::getenv("MB_REQUIRE_GL") != nullptr;
}

// The scene's background blue of 0.4 in bytes: 0.4 * 255 = 102.
constexpr Rgb kBackground{0, 0, 102};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kWhite{255, 255, 255};
// Half green is 127.5 in bytes; the tolerance of Near accepts it rounded either way.
constexpr Rgb kOrange{255, 128, 0};
constexpr Rgb kBlack{0, 0, 0};

// A quarter-size window (270 x 480) over the design's 1080 x 1920: one picture pixel is four
// canvas units.
class UiScreenshotTest : public UiDrawTest {
  protected:
    // Both early exits leave `loop` and `window` null, and GoogleTest then does not run the test
    // body, so the tests use them unchecked. TearDown still runs and copes with null pointers and
    // an empty folder path.
    void SetUp() override {
        window = Window::OpenOffscreen(270, 480);
        if (!window) {
            if (RequireGl()) {
                FAIL() << "no GL context could be made (see the log line above)";
            }
            GTEST_SKIP() << "no GL context could be made on this machine; drawing not tested";
        }
        loop = std::make_unique<AppLoop>(*engine, *window);
        loop->SetFixedStep(1.0 / 60.0);
        loop->SetTargetFrameRate(0);
        // The loop draws through the fixture's own walker, so after a frame `walker.LastCounts()`
        // describes what the loop has just drawn. The lambda holds `this`, and TearDown destroys
        // the loop while the fixture is still alive.
        loop->SetDrawSource([this](DrawList& target, int width, int height) {
            walker.Draw(Ui(), target, width, height);
        });
        // The process id and the test name keep tests that run at the same time from sharing a
        // picture folder.
        folder = std::filesystem::temp_directory_path() /
                 ("mb-ui-shot-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // The loop was built on a reference to the window, so it is destroyed first.
        loop.reset();
        window.reset();
        std::filesystem::remove_all(folder);
    }

    /// The scene every picture test shares (positions in canvas units from the centre).
    void BuildScene() {
        // A position (x, y) lands at picture pixel (135 + x / 4, 240 + y / 4) in a 270 x 480 shot,
        // which is where the tests' sample points come from. Moving or resizing an object here
        // means recomputing them.
        Ui().SetSortingLayers({"MainCanvas", "PopupCanvas"});
        Canvas* canvas = MakeCanvas("MainCanvas");
        canvas->SetSortingLayerName("MainCanvas");
        SceneObject* root = &canvas->GetObject();
        Image* background = MakeImage("Background", root, {0, 0}, {}, {0, 0, 0.4f, 1});
        // With the anchors on the parent's opposite corners, the size delta is added to the
        // parent's size, so zero makes the image fill the canvas.
        background->Rect()->SetAnchors({0, 0}, {1, 1});
        background->Rect()->SetSizeDelta({0, 0});
        background->Rect()->SetAnchoredPosition({0, 0});

        MakeImage("Red", root, {300, 300}, {-250, 500}, {1, 0, 0, 1});
        // A green sprite cut from an atlas whose other half is magenta.
        auto atlas = std::make_shared<const Texture>(
            std::vector<std::uint8_t>{0, 255, 0, 255, 0, 255, 0, 255, 255, 0, 255, 255, 255, 0, 255,
                                      255},
            4, 1, "two-colour atlas");
        Image* sprite = MakeImage("Sprite", root, {300, 300}, {250, 500}, {1, 1, 1, 1});
        // The rectangle takes the two left texels, both green. The magenta ones lie directly
        // beside them, so a sprite that ignored its rectangle would bring magenta into the square.
        sprite->SetSprite(std::make_shared<const Sprite>("green", atlas, PixelRect{0, 0, 2, 1}));

        // The mask covers pixels x 110..160 and y 165..215. Its child is 600 units wide and would
        // reach x 60..210 unclipped, so x = 80 is a point that only the mask can keep blue.
        LayoutRect* view = MakeRect("View", root, {200, 200}, {0, -200});
        view->GetObject().AddComponent<RectMask>();
        MakeImage("Clipped", &view->GetObject(), {600, 100}, {}, {1, 1, 0, 1});

        Image* gauge = MakeImage("Gauge", root, {400, 400}, {0, -600}, {1, 1, 1, 1});
        gauge->SetImageType(ImageType::Filled);
        gauge->SetFillMethod(FillMethod::Radial360);
        gauge->SetFillOrigin(2);  // from the top, clockwise: the right half
        gauge->SetFillAmount(0.5f);

        MakeImage("Panel", root, {800, 200}, {0, 200}, {0, 0, 0, 1});
        // The font has to be in place before the title is made. Without it the panel is still
        // drawn, and `hasText` tells the test to leave out the letters.
        hasText = UseBundledFont();
        if (hasText) {
            MakeText("Title", root, {800, 200}, {0, 200}, "MERGE", 120, {1, 1, 1, 1});
        }

        Canvas* popups = MakeCanvas("PopupCanvas", false);  // an overlay on the UI's screen
        popups->SetSortingLayerName("PopupCanvas");
        MakeImage("Badge", &popups->GetObject(), {80, 80}, {460, 880}, {1, 0.5f, 0, 1});
    }

    Png Shoot(int width, int height) {
        // Each call reuses the same file name. That is harmless to earlier results, since Load has
        // already copied their pixels into memory.
        const auto file = folder / "shot.png";
        // An EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a Png.
        EXPECT_TRUE(loop->SaveScreenshot(file, width, height));
        return Png::Load(file);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<AppLoop> loop;
    std::filesystem::path folder;
    bool hasText = false;
};

TEST_F(UiScreenshotTest, KnownObjectsAppearWhereTheirLayoutPutsThem) {
    BuildScene();
    loop->Run(2);
    const Png png = Shoot(270, 480);
    ASSERT_EQ(png.width, 270);
    ASSERT_EQ(png.height, 480);

    EXPECT_TRUE(Near(png.At(5, 5), kBackground)) << "the stretched background";
    // The square's centre (-250, 500) maps to 135 - 62.5 = 72.5 and 240 + 125 = 365. Its half side
    // is 150 / 4 = 37.5 pixels, which puts the top edge at 402.5 and the next sample, y = 406,
    // outside it.
    EXPECT_TRUE(Near(png.At(72, 365), kRed)) << "centre of the red square";
    EXPECT_TRUE(Near(png.At(72, 406), kBackground)) << "just above it (its top is at 402.5)";
    EXPECT_TRUE(Near(png.At(197, 365), kGreen)) << "the sprite's half of its atlas";
    EXPECT_TRUE(Near(png.At(135, 190), kYellow)) << "inside the mask";
    EXPECT_TRUE(Near(png.At(80, 190), kBackground)) << "the clipped part of the same image";
    // The gauge is centred on x = 135 with a half width of 50 pixels, so 160 and 110 lie 25 pixels
    // to either side of the line between its filled and empty halves.
    EXPECT_TRUE(Near(png.At(160, 90), kWhite)) << "the filled half of the gauge";
    EXPECT_TRUE(Near(png.At(110, 90), kBackground)) << "its empty half";
    EXPECT_TRUE(Near(png.At(250, 460), kOrange)) << "the overlay canvas, drawn last";
    EXPECT_TRUE(Near(png.At(45, 290), kBlack)) << "the text panel's left end";

    // The skip comes after the colour checks, so those have already counted when the font is
    // missing.
    if (!hasText) {
        GTEST_SKIP() << kSystemFont << " is missing; the text was not checked";
    }
    // White letters on the black panel (x 35..235, y 265..315), none outside the text's row.
    int lit = 0;
    for (int y = 266; y < 315; ++y) {
        for (int x = 36; x < 235; ++x) {
            // The red channel alone is enough: the panel and the blue background both have a red
            // of 0, and the letters are white.
            lit += png.At(x, y)[0] > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 300) << "the letters show";
    // The loops visit 199 x 49 = 9751 pixels, and the limit is 4900, about half of them.
    EXPECT_LT(lit, 200 * 49 / 2) << "but do not fill the panel";
}

TEST_F(UiScreenshotTest, AWiderPictureIsLetterboxedWithBlackBars) {
    BuildScene();
    loop->Run(1);
    const Png png = Shoot(480, 480);  // the 270-wide picture sits 105 pixels in
    EXPECT_TRUE(Near(png.At(50, 240), kBlack)) << "left bar";
    EXPECT_TRUE(Near(png.At(430, 240), kBlack)) << "right bar";
    EXPECT_TRUE(Near(png.At(105 + 5, 5), kBackground));
    EXPECT_TRUE(Near(png.At(105 + 72, 365), kRed));
    EXPECT_TRUE(Near(png.At(105 + 250, 460), kOrange)) << "overlay canvases follow too";
    // At the window's own shape there are no bars, so the square is back at x = 72 without the
    // offset of 105.
    EXPECT_TRUE(Near(Shoot(270, 480).At(72, 365), kRed)) << "the window's size comes back";
}

TEST_F(UiScreenshotTest, TheCameraGradingChangesThePicture) {
    BuildScene();
    loop->Run(1);
    // Shoot draws the scene afresh, so a camera change shows without another Run.
    camera->SetSaturation(-100);
    const Rgb grey = Shoot(270, 480).At(72, 365);
    EXPECT_NEAR(grey[0], grey[1], 6) << "no colour left in the red square";
    EXPECT_NEAR(grey[1], grey[2], 6);
    // Black would also have equal channels; this bound rules it out.
    EXPECT_GT(grey[0], 20);
    // Saturation goes back to 0 first, so that the second picture shows contrast alone and the
    // background is blue again.
    camera->SetSaturation(0);
    camera->SetContrast(100);
    const Rgb background = Shoot(270, 480).At(5, 5);
    // Full contrast takes the blue (gamma 0.4) to about gamma 0.32: darker, not black.
    EXPECT_LT(background[2], kBackground[2] - 12) << "more contrast darkens the dark blue";
    EXPECT_GT(background[2], 40) << "and keeps it blue";
}

TEST_F(UiScreenshotTest, ThreeHundredSpritesOfOneAtlasAreOneDrawCall) {
    auto atlas = std::make_shared<const Texture>(std::vector<std::uint8_t>(64 * 64 * 4, 200), 64,
                                                 64, "units atlas");
    std::vector<std::shared_ptr<const Sprite>> sprites;
    for (int i = 0; i < 16; ++i) {
        // The sprites are the 16-pixel cells of a 4 x 4 grid; number 7, for instance, starts at
        // (48, 16).
        sprites.push_back(std::make_shared<const Sprite>(
            "unit_" + std::to_string(i), atlas, PixelRect{(i % 4) * 16, (i / 4) * 16, 16, 16}));
    }
    Canvas* canvas = MakeCanvas("MainCanvas");
    SceneObject* board = &MakeRect("Board", &canvas->GetObject(), {1080, 1920})->GetObject();
    // The units form 15 columns and 20 rows. Unit 47 is in column 2, row 3, at (-350, -630).
    // Centres run from -490 to 490 and from -900 to 810, so each unit lies wholly on the board and
    // none overlap.
    for (int i = 0; i < 300; ++i) {
        Image* unit = MakeImage(
            "Unit" + std::to_string(i), board, {60, 60},
            {static_cast<float>((i % 15) * 70 - 490), static_cast<float>((i / 15) * 90 - 900)},
            {1, 1, 1, 1});
        unit->SetSprite(sprites[static_cast<std::size_t>(i % 16)]);
    }
    loop->Run(1);
    // The count shows that no image was dropped; a single draw call would prove little if some of
    // the units were missing.
    EXPECT_EQ(walker.LastCounts().images, 300);
    EXPECT_EQ(loop->LastStats().drawCalls, 1);

    // A text among them needs its glyph page: the atlas run is cut in two around it.
    const bool withText = UseBundledFont();
    if (withText) {
        Text* label = MakeText("Label", board, {400, 100}, {}, "x2", 40, {1, 1, 1, 1});
        // A new label comes last among its siblings. Moved to index 150 it has 150 units on either
        // side, which gives atlas, glyph page, atlas: three draw calls. Left at the end it would
        // split nothing.
        label->GetTransform().SetSiblingIndex(150);
        loop->Run(1);
        EXPECT_EQ(loop->LastStats().drawCalls, 3);
    }
    // Grading adds its one full-screen pass.
    camera->SetContrast(20);
    // The statistics belong to the last frame run, so a new frame is needed before the grading
    // pass can be counted.
    loop->Run(1);
    EXPECT_EQ(loop->LastStats().drawCalls, withText ? 4 : 2);
}

// The program itself: --screenshot draws the named scene's UI after --frames frames.
TEST(ProgramScreenshot, ShowsTheScenesUi) {
    engine::testing::TempAssetRoot assets;
    // The two images fill opposite quarters of the 1080 x 1920 canvas: red x 0..540, y 0..960, and
    // green x 540..1080, y 960..1920. The samples below are the centres of those two quarters and
    // of the empty lower right one.
    assets.Write("Scenes/ShotScene.json", R"({
  "name": "ShotScene",
  "roots": [
    {"name": "UICanvas",
     "components": [
       {"type": "LayoutRect", "sizeDelta": [1080, 1920]},
       {"type": "CanvasScaler", "referenceResolution": [1080, 1920]},
       {"type": "Canvas", "renderMode": 0}],
     "children": [
       {"name": "LowerLeft", "position": [-270, -480, 0],
        "components": [{"type": "LayoutRect", "sizeDelta": [540, 960]},
                       {"type": "Image", "color": "#FF0000FF"}]},
       {"name": "UpperRight", "position": [270, 480, 0],
        "components": [{"type": "LayoutRect", "sizeDelta": [540, 960]},
                       {"type": "Image", "color": "#00FF00FF"}]}]}
  ]
})");
    const auto shot = assets.Outside() / "shot.png";
    const std::string command = std::string(MB_PROGRAM_PATH) + " --screenshot " + shot.string() +
                                " --scene ShotScene --frames 2 --assets " + assets.Path().string() +
                                " --data-dir " + (assets.Outside() / "data").string() +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // A skip needs all three: a failed run, GL not required, and no picture written. A program
    // that saved a picture and still returned an error goes on to the assertion and fails.
    if (status != 0 && !RequireGl() && !std::filesystem::exists(shot)) {
        GTEST_SKIP() << "the program could not draw here (no GL context)";
    }
    // On POSIX, std::system returns a wait status and not the exit code, so it has to be unpacked
    // with these macros.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const Png png = Png::Load(shot);
    ASSERT_EQ(png.width, 1080);
    ASSERT_EQ(png.height, 1920);
    EXPECT_TRUE(Near(png.At(270, 480), kRed));
    EXPECT_TRUE(Near(png.At(810, 1440), kGreen));
    EXPECT_TRUE(Near(png.At(810, 480), kBlack)) << "nothing drawn there";
}

}  // namespace
}  // namespace engine::test
