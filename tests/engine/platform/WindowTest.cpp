// The window's event pump (pointer positions flipped to a bottom-left origin, back key, quit,
// repeats and unpaired releases dropped), the window size choice and the app loop's frames.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/AppLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AppQuit.h"
#include "engine/platform/Camera.h"
#include "engine/platform/DisplayFit.h"
#include "engine/platform/Window.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TempAssetRoot.h"

namespace engine {
namespace {

// One row of the window size table: the screen area that can be used and the window size expected
// for it.
struct FitCase {
    DisplaySize usable;
    DisplaySize expected;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.usable.width << " x " << c.usable.height;
}

}  // namespace

// Stands outside the unnamed namespace because GoogleTest finds PrintTo by argument-dependent
// lookup, which searches the namespace of DisplaySize itself and does not follow into an unnamed
// one.
void PrintTo(const DisplaySize& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

namespace {

class DisplayFitCases : public ::testing::TestWithParam<FitCase> {};

// The fractions are of the 1080 x 1920 design. A 2560 x 1400 screen is too low for 1920 rows, so
// it gets half, 540 x 960; 1366 x 728 gets a third, 360 x 640; 800 x 560 gets a quarter, 270 x
// 480. An area with a zero or negative side gives 540 x 960.
TEST_P(DisplayFitCases, PicksTheLargestWholeFractionThatFits) {
    EXPECT_EQ(DisplayFit::WindowSize(GetParam().usable), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DisplayFitCases,
    ::testing::Values(FitCase{{3840, 2100}, {1080, 1920}},  // 4K: full design size
                      FitCase{{1920, 1040}, {540, 960}},    // 1080p less a panel
                      FitCase{{2560, 1400}, {540, 960}}, FitCase{{1366, 728}, {360, 640}},
                      FitCase{{800, 560}, {270, 480}},
                      FitCase{{100, 150}, {57, 102}},  // past 1/8: scaled to fit exactly
                      FitCase{{0, 0}, {540, 960}}, FitCase{{1920, -5}, {540, 960}}),
    [](const auto& param) {
        // Test names may hold only letters, digits and underscores, so a negative height is
        // written as 0: the 1920 x -5 case becomes 1920x0, which is still unlike every other name
        // in the list.
        return std::to_string(param.param.usable.width) + "x" +
               std::to_string(param.param.usable.height < 0 ? 0 : param.param.usable.height);
    });

// Gives each test a fresh 540 x 960 offscreen window. Input is made by pushing SDL events onto
// SDL's queue, which the window then reads in PumpEvents, called by the test or during a loop
// step.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = Window::OpenOffscreen(540, 960);
        if (!window) {
            // With this variable set, a missing GL context fails the tests instead of skipping
            // them. Both macros return from SetUp, and GoogleTest then leaves out the test body,
            // so no test meets a null window.
            if (std::getenv("MB_REQUIRE_GL") != nullptr) {
                FAIL() << "no GL context could be made";
            }
            GTEST_SKIP() << "no GL context could be made on this machine";
        }
        // Throws away whatever opening the window queued, so the tests count only the events they
        // push themselves.
        WindowEvents drain;
        window->PumpEvents(drain);
    }

    // SDL copies the event into its queue and returns 1 when it was added; 0 means a filter
    // dropped it and a negative value is an error. A failed assertion here leaves only this
    // helper, and the test goes on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Takes SDL's coordinates, with y counted down from the top row. The fields not set here stay
    // zero.
    static SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    static SDL_Event Motion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    // A non-zero repeat marks the key press as one made by holding the key down.
    static SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        return event;
    }

    std::unique_ptr<Window> window;
};

TEST_F(WindowTest, OpensOffscreenAtTheAskedSize) {
    EXPECT_EQ(window->PixelWidth(), 540);
    EXPECT_EQ(window->PixelHeight(), 960);
    EXPECT_FALSE(window->VsyncOn());
    EXPECT_FALSE(window->Driver().empty());
}

// In a window 960 pixels high a row y from the top becomes 959 - y from the bottom: 20 gives 939,
// 40 gives 919 and the last row, 959, gives 0. Of the six pushed events only the left button's
// press, drag and release remain.
TEST_F(WindowTest, PointerEventsArriveInPixelsFromTheBottomLeft) {
    Push(Motion(5, 5));  // nothing pressed: not reported
    Push(Button(SDL_MOUSEBUTTONDOWN, 10, 20));
    Push(Motion(30, 40));
    Push(Button(SDL_MOUSEBUTTONDOWN, 11, 21, SDL_BUTTON_RIGHT));  // other buttons ignored
    Push(Button(SDL_MOUSEBUTTONUP, 30, 959));
    Push(Button(SDL_MOUSEBUTTONUP, 1, 1));  // a release without a press: dropped
    WindowEvents events;
    window->PumpEvents(events);
    ASSERT_EQ(events.Items().size(), 3u);
    const auto& e = events.Items();
    EXPECT_EQ(e[0].type, WindowEventType::PointerDown);
    EXPECT_EQ(e[0].x, 10);
    EXPECT_EQ(e[0].y, 939);
    EXPECT_EQ(e[1].type, WindowEventType::PointerMove);
    EXPECT_EQ(e[1].x, 30);
    EXPECT_EQ(e[1].y, 919);
    EXPECT_EQ(e[2].type, WindowEventType::PointerUp);
    EXPECT_EQ(e[2].y, 0) << "the bottom row of the window is y = 0";
}

// Escape and the Android back key each give one Back, which makes two here; the auto-repeat and
// the letter give nothing.
TEST_F(WindowTest, BackKeysAndQuitAreReportedOnce) {
    Push(Key(SDLK_ESCAPE));
    Push(Key(SDLK_ESCAPE, 1));  // auto-repeat
    Push(Key(SDLK_AC_BACK));
    Push(Key(SDLK_a));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    WindowEvents events;
    window->PumpEvents(events);
    std::vector<WindowEventType> types;
    for (const WindowEvent& event : events.Take()) {
        types.push_back(event.type);
    }
    EXPECT_EQ(types, (std::vector<WindowEventType>{WindowEventType::Back, WindowEventType::Back,
                                                   WindowEventType::Quit}));
    EXPECT_TRUE(events.Empty()) << "Take leaves the list empty";
}

// Follows one loop through its life: three counted frames, a screenshot at another size, then a
// quit event. The order matters, because after the quit the loop runs no more frames.
TEST_F(WindowTest, AppLoopRunsFramesDrawsAndStopsOnQuit) {
    Engine engine;
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    ASSERT_EQ(Camera::Main(), camera);

    AppLoop loop(engine, *window);
    // Game time advances by this step and not by the clock, so three frames come to 3/60 = 0.05
    // seconds on a fast or a slow machine.
    loop.SetFixedStep(1.0 / 60.0);
    loop.SetTargetFrameRate(0);
    int draws = 0;
    // Runs once per frame with the window's size. Its single quad is the one draw call that the
    // statistics must show afterwards.
    loop.SetDrawSource([&](DrawList& list, int width, int height) {
        ++draws;
        EXPECT_EQ(width, 540);
        EXPECT_EQ(height, 960);
        list.AddQuad(Quad::FromRect(0, 0, 10, 10), nullptr);
    });
    EXPECT_EQ(loop.Run(3), 3);
    EXPECT_EQ(draws, 3);
    EXPECT_EQ(loop.LastStats().drawCalls, 1);
    EXPECT_EQ(camera->PixelWidth(), 540) << "the main camera's screen is the window's";
    EXPECT_EQ(camera->PixelHeight(), 960);
    EXPECT_NEAR(engine.GetTime().RealTotal(), 3.0 / 60.0, 1e-9);

    // A screenshot at another size: the draw source and the camera see that size meanwhile.
    const auto file = std::filesystem::temp_directory_path() /
                      ("mb-loop-shot-" + std::to_string(::getpid()) + ".png");
    int shotWidth = 0;
    // Replaces the earlier draw source, so draws stays at 3. The camera is checked inside the
    // callback because its size is back to the window's once SaveScreenshot returns.
    loop.SetDrawSource([&](DrawList&, int width, int) {
        shotWidth = width;
        EXPECT_EQ(camera->PixelWidth(), width);
    });
    ASSERT_TRUE(loop.SaveScreenshot(file, 90, 160));
    EXPECT_EQ(shotWidth, 90);
    EXPECT_EQ(camera->PixelWidth(), 540) << "the camera returns to the window's size";
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads the size from the image header without decoding the pixels, which is enough to show
    // that the file is a picture of the size asked for.
    ASSERT_EQ(stbi_info(file.string().c_str(), &width, &height, &channels), 1);
    EXPECT_EQ(width, 90);
    EXPECT_EQ(height, 160);
    std::filesystem::remove(file);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The event waits in SDL's queue until the next Step pumps it; that Step then returns false.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(loop.Step());
    EXPECT_TRUE(loop.Events().Has(WindowEventType::Quit)) << "the input code still sees it";
    EXPECT_EQ(loop.Run(), 0) << "a loop asked to quit runs no more frames";
}

// Both sprites are loaded before the first frame but only one is drawn. The upload count must go
// 1, 2, 2: the drawn texture, then the other one, then nothing new.
TEST_F(WindowTest, TheFirstFrameUploadsOnlyWhatItDrawsAndTheNextTheRest) {
    testing::TempAssetRoot root;
    root.WritePng("shown.png", 2, 2, 4, testing::TempAssetRoot::Pattern(2, 2, 4));
    root.WritePng("later.png", 2, 2, 4, testing::TempAssetRoot::Pattern(2, 2, 4));
    Resources resources({root.Path()});
    // Makes this local object the shared instance for the length of the test; the last line of the
    // test takes it away again before the object is destroyed.
    Resources::SetInstance(&resources);
    const auto shown = resources.LoadSprite("shown");
    const auto later = resources.LoadSprite("later");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(later, nullptr);

    Engine engine;
    AppLoop loop(engine, *window);
    loop.SetFixedStep(1.0 / 60.0);
    loop.SetTargetFrameRate(0);
    loop.SetDrawSource([&](DrawList& list, int, int) {
        list.AddQuad(Quad::FromRect(0, 0, 10, 10), shown->GetTexture());
    });
    // A reference and not a copy, so the counts read below are the current ones after each step.
    const TextureCache& textures = loop.GetRenderer().Textures();
    loop.Step();
    EXPECT_EQ(textures.Uploads(), 1) << "the first frame waits for no texture it does not show";
    loop.Step();
    EXPECT_EQ(textures.Uploads(), 2) << "what the scene loaded goes up before the next frame";
    loop.Step();
    EXPECT_EQ(textures.Uploads(), 2);
    Resources::SetInstance(nullptr);
}

// The request comes while frame 2 is being drawn. That frame is still finished and counted, so Run
// returns 2 although it was allowed 10.
TEST_F(WindowTest, AppLoopEndsAfterTheFrameInWhichTheGameAskedToQuit) {
    Engine engine;
    AppLoop loop(engine, *window);
    loop.SetFixedStep(1.0 / 60.0);
    loop.SetTargetFrameRate(0);
    int frames = 0;
    loop.SetDrawSource([&](DrawList&, int, int) {
        if (++frames == 2) {
            AppQuit::Request();
        }
    });
    EXPECT_EQ(loop.Run(10), 2);
    // The request belongs to no particular loop, so it is cleared here to keep it from ending the
    // loops of later tests.
    AppQuit::Clear();
}

// Uses no fixture, since it opens its own windows. It can only run where neither X11 nor Wayland
// is announced in the environment, because with a display the on-screen window could really open.
TEST(WindowWithoutDisplay, AnOnScreenWindowIsRefusedNotFakedOffscreen) {
    if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) {
        GTEST_SKIP() << "this machine has a display";
    }
    ScopedLogCapture log;
    WindowOptions options;
    // Even a hidden window counts as on-screen: without a display Open must return null and log
    // the reason, not quietly hand back an offscreen one.
    options.hidden = true;
    EXPECT_EQ(Window::Open(options), nullptr);
    EXPECT_TRUE(log.Contains("no display")) << log.Text();
    // Drawing offscreen still works afterwards.
    EXPECT_NE(Window::OpenOffscreen(8, 8), nullptr);
}

}  // namespace
}  // namespace engine
