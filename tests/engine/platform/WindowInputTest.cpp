// The window's input reaching the game: the letterbox fit, window events posted to the engine's
// input in the picture's pixels (presses on the bars dropped), and buttons, scroll drags, the
// wheel and the back key working through a real (offscreen) window and the app loop.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/AppLoop.h"
#include "engine/platform/Input.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInput.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {

void PrintTo(const Viewport& v, std::ostream* out) {
    *out << v.width << " x " << v.height << " at " << v.x << ", " << v.y;
}

namespace test {
namespace {

TEST(LetterboxFit, KeepsTheDesignShapeCentredInAnyDrawable) {
    struct Case {
        int width;
        int height;
        Viewport expected;
    };
    const Case cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}},  // the design itself
        {540, 960, {0, 0, 540, 960}},
        {1079, 1920, {0, 0, 1079, 1920}},  // within a pixel: no one-pixel bars
        {1280, 960, {370, 0, 540, 960}},   // a landscape desktop window: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // a taller phone: bars above and below
        {1080, 2340, {0, 210, 1080, 1920}},
        {1, 1, {0, 0, 1, 1}},
        {0, 960, {}},  // minimised
        {-5, 10, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Letterbox::Fit(c.width, c.height), c.expected) << c.width << " x " << c.height;
    }
    EXPECT_EQ(Letterbox::Fit(100, 100, {0, 0}), Letterbox::Fit(100, 100)) << "bad design: default";
}

class WindowInputForward : public EngineTest {
  protected:
    WindowInputForward() {
        listening = Input::Of(*engine).Events().Connect(
            [this](const InputEvent& e) { heard.push_back(e); });
    }
    void Forward(std::vector<WindowEvent> events) {
        WindowEvents frame;
        frame.items = std::move(events);
        glue.Forward(frame, viewport, Input::Of(*engine));
        Frames(1);
    }

    // A 1280 x 960 window: the picture is 540 wide, 370 pixels in.
    Viewport viewport = Letterbox::Fit(1280, 960);
    WindowInput glue;
    std::vector<InputEvent> heard;
    ScopedConnection listening;
};

TEST_F(WindowInputForward, PositionsArriveInThePicturesPixels) {
    Forward({{WindowEventType::PointerDown, 380, 20},
             {WindowEventType::PointerMove, 500, 30},
             {WindowEventType::PointerUp, 1000, 40},  // let go over the right bar: still its end
             {WindowEventType::Back, 0, 0}});
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].kind, InputEventKind::PointerDown);
    EXPECT_EQ(heard[0].position, (Vec2{10, 20}));
    EXPECT_EQ(heard[1].kind, InputEventKind::PointerMove);
    EXPECT_EQ(heard[1].position, (Vec2{130, 30}));
    EXPECT_EQ(heard[2].kind, InputEventKind::PointerUp);
    EXPECT_EQ(heard[2].position, (Vec2{630, 40}));
    EXPECT_EQ(heard[3].kind, InputEventKind::BackKey);
    EXPECT_FALSE(glue.Pressed());
}

TEST_F(WindowInputForward, APressOnABarIsNotTheGames) {
    Forward({{WindowEventType::PointerDown, 100, 500},
             {WindowEventType::PointerMove, 400, 500},  // dragged into the picture
             {WindowEventType::PointerUp, 400, 500}});
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(Input::Of(*engine).IsPointerDown());

    WindowEvent wheelOnBar{WindowEventType::Scroll, 1200, 500};
    wheelOnBar.scrollY = 1;
    WindowEvent wheel{WindowEventType::Scroll, 600, 500};
    wheel.scrollY = -2;
    Forward({wheelOnBar, wheel, {WindowEventType::Resized, 1280, 960}, {WindowEventType::Quit}});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, InputEventKind::Scroll);
    EXPECT_EQ(heard[0].position, (Vec2{230, 500}));
    EXPECT_EQ(heard[0].scrollDelta, (Vec2{0, -2}));
}

TEST_F(WindowInputForward, AHeldPressStaysOneAcrossFramesAndAMinimisedWindowTakesNone) {
    Forward({{WindowEventType::PointerDown, 400, 100}});
    Forward({{WindowEventType::PointerDown, 450, 100}, {WindowEventType::PointerMove, 460, 100}});
    EXPECT_TRUE(glue.Pressed());
    EXPECT_TRUE(Input::Of(*engine).IsPointerDown());
    ASSERT_EQ(heard.size(), 2u) << "the repeated press is noise";
    EXPECT_EQ(heard[1].kind, InputEventKind::PointerMove);

    viewport = Letterbox::Fit(0, 0);
    Forward({{WindowEventType::PointerUp, 0, 0}, {WindowEventType::PointerDown, 0, 0}});
    ASSERT_EQ(heard.size(), 3u) << "the release still ends the press";
    EXPECT_EQ(heard[2].kind, InputEventKind::PointerUp);
    EXPECT_FALSE(glue.Pressed());
}

// A 640 x 960 offscreen window: the 540 x 960 picture sits 50 pixels in, and one picture pixel
// is two canvas units. SDL's window coordinates count rows from the top.
class WindowInputLoop : public UiTest {
  protected:
    void SetUp() override {
        window = Window::OpenOffscreen(640, 960);
        if (!window) {
            if (std::getenv("MB_REQUIRE_GL") != nullptr) {
                FAIL() << "no GL context could be made";
            }
            GTEST_SKIP() << "no GL context could be made on this machine";
        }
        WindowEvents drain;
        window->PumpEvents(drain);
        loop = std::make_unique<AppLoop>(*engine, *window);
        loop->SetFixedStep(1.0 / 60.0);
        loop->SetTargetFrameRate(0);
        canvas = MakeCanvas("MainCanvas");
        loop->Step();
    }
    void TearDown() override {
        loop.reset();
        window.reset();
    }

    /// The SDL window point over a canvas point (canvas units from the canvas centre).
    static SDL_Point WindowPoint(Vec2 canvasPoint) {
        const float x = 50 + 270 + canvasPoint.x / 2;
        const float y = 480 + canvasPoint.y / 2;  // from the bottom
        return {static_cast<int>(x), static_cast<int>(959 - y)};
    }
    static void Button(Uint32 type, SDL_Point p) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = p.x;
        event.button.y = p.y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void Motion(SDL_Point p) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = p.x;
        event.motion.y = p.y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<AppLoop> loop;
    Canvas* canvas = nullptr;
};

TEST_F(WindowInputLoop, AClickInTheWindowPressesTheButtonDrawnThere) {
    EXPECT_EQ(loop->GameViewport(), (Viewport{50, 0, 540, 960}));
    EXPECT_EQ(camera->PixelWidth(), 540) << "the camera's screen is the picture";
    EXPECT_EQ(Ui().ScreenSize(), (Vec2{540, 960}));
    // A bar across the whole picture, 200 units high, 400 above the centre.
    MakeButton("Play", &canvas->GetObject(), {1080, 200}, {0, 400});

    Button(SDL_MOUSEBUTTONDOWN, {20, WindowPoint({0, 400}).y});  // on the left bar
    loop->Step();
    EXPECT_FALSE(Input::Of(*engine).IsPointerDown());
    Button(SDL_MOUSEBUTTONUP, {20, WindowPoint({0, 400}).y});
    loop->Step();
    EXPECT_TRUE(journal.empty());

    Button(SDL_MOUSEBUTTONDOWN, WindowPoint({-500, 400}));  // the button's far left end
    loop->Step();
    EXPECT_TRUE(Input::Of(*engine).IsPointerDown());
    Button(SDL_MOUSEBUTTONUP, WindowPoint({-500, 400}));
    loop->Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Play.click"}));

    Button(SDL_MOUSEBUTTONDOWN, WindowPoint({0, 0}));  // below the button
    Button(SDL_MOUSEBUTTONUP, WindowPoint({0, 0}));
    loop->Step();
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(WindowInputLoop, DragsAndTheWheelScrollAListAndEscapeIsTheBackKey) {
    LayoutRect* scroll = MakeRect("Scroll", &canvas->GetObject(), {600, 800});
    scroll->GetObject().AddComponent<HitArea>();
    auto* view = scroll->GetObject().AddComponent<ScrollView>();
    scroll->GetObject().AddComponent<RectMask>();
    LayoutRect* content = MakeRect("Content", &scroll->GetObject(), {600, 2000});
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    view->SetContent(content);
    view->SetHorizontal(false);
    view->SetInertia(false);
    view->SetMovementType(ScrollMovement::Unrestricted);
    view->SetScrollSensitivity(50);
    loop->Step();

    // 60 window pixels up in six frames: 120 canvas units.
    Button(SDL_MOUSEBUTTONDOWN, WindowPoint({0, 0}));
    loop->Step();
    for (int step = 1; step <= 6; ++step) {
        Motion(WindowPoint({0, 20.0f * static_cast<float>(step)}));
        loop->Step();
    }
    Button(SDL_MOUSEBUTTONUP, WindowPoint({0, 120}));
    loop->Step();
    EXPECT_NEAR(content->AnchoredPosition().y, 120, 2.5f);

    const float before = content->AnchoredPosition().y;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1;  // away from the user: what lies above comes into view
    wheel.wheel.y = 1;
    wheel.wheel.mouseX = WindowPoint({0, 0}).x;
    wheel.wheel.mouseY = WindowPoint({0, 0}).y;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    loop->Step();
    EXPECT_NEAR(content->AnchoredPosition().y, before - 50, 0.01f);

    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&escape), 1);
    loop->Step();
    EXPECT_TRUE(Input::Of(*engine).BackKeyPressedThisFrame());
    loop->Step();
    EXPECT_FALSE(Input::Of(*engine).BackKeyPressedThisFrame());
}

}  // namespace
}  // namespace test
}  // namespace engine
