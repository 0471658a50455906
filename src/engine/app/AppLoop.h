// The windowed frame loop: pump the window's events, hand the pointer and back key to the engine's
// input, run one engine frame (whose draw phase builds the draw list and renders it with the main
// camera's grading), show it, and pace frames when the display does not.
//
// The game's picture is the letterboxed viewport of the drawable (Letterbox::Fit): the main
// camera and the UI's screen take its size, and pointer positions arrive in its pixels.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEvents.h"
#include "engine/platform/WindowInput.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace engine {

class Engine;

class AppLoop {
  public:
    /// Fills the draw list for a target of `pixelWidth` x `pixelHeight` pixels (the UI walker),
    /// which draws the game into Letterbox::Fit of that size.
    using DrawSource = std::function<void(DrawList& list, int pixelWidth, int pixelHeight)>;

    static constexpr double kMaxFrameSeconds = 0.25;
    static constexpr int kDefaultFrameRate = 60;

    /// `engine` and `window` must outlive the loop, and the window's context must be current.
    /// Adds the loop's drawing to the engine's draw phase until the loop is destroyed.
    AppLoop(Engine& engine, Window& window);
    ~AppLoop();
    AppLoop(const AppLoop&) = delete;
    AppLoop& operator=(const AppLoop&) = delete;

    void SetDrawSource(DrawSource source) { _source = std::move(source); }
    /// The colour under everything drawn (default opaque black).
    void SetBackground(Color color) { _background = color; }
    /// Steps every frame by `seconds` instead of the measured time (0 measures; headless-like
    /// reproducible runs and tests use 1/60). Negative or NaN values are refused (logged).
    void SetFixedStep(double seconds);
    /// Frames per second to hold when the display does not pace frames (no vsync); 0 runs as
    /// fast as possible. Negative values are refused (logged).
    void SetTargetFrameRate(int framesPerSecond);

    /// The events of the frame being run, pumped just before the engine frame starts.
    [[nodiscard]] WindowEvents& Events() { return _events; }
    /// Runs one frame; false once the window was asked to close (or RequestQuit was called).
    bool Step();
    /// Runs frames until quit, or until `maxFrames` frames when it is not negative; returns how
    /// many ran.
    int Run(int maxFrames = -1);
    void RequestQuit() { _quit = true; }
    [[nodiscard]] bool QuitRequested() const { return _quit; }

    /// The game's picture inside the window's drawable, as of the last frame.
    [[nodiscard]] const Viewport& GameViewport() const { return _viewport; }

    /// What drawing the last frame cost.
    [[nodiscard]] const DrawStats& LastStats() const { return _stats; }
    [[nodiscard]] Renderer& GetRenderer() { return _renderer; }

    /// Draws the current picture again offscreen at `width` x `height` (0 x 0: the window's
    /// size) with the main camera's grading, and writes it to `file` as a PNG. The main camera's
    /// pixel size and the UI's screen follow the picture's viewport while the draw source runs.
    /// False (logged) on failure.
    bool SaveScreenshot(const std::filesystem::path& file, int width = 0, int height = 0);

  private:
    void Draw();
    /// Gives the main camera and the UI's screen the size of `viewport` (when not empty).
    void FitScreen(const Viewport& viewport);

    Engine& _engine;
    Window& _window;
    Renderer _renderer;
    DrawList _list;
    DrawSource _source;
    WindowEvents _events;
    WindowInput _input;
    Viewport _viewport;
    DrawStats _stats;
    Color _background{0, 0, 0, 1};
    double _fixedStep = 0;
    std::optional<int> _frameRate;  // set by the loop's owner; else what the game asked for
    bool _keepAwake = false;        // what the window was last told
    bool _quit = false;
    ScopedConnection _drawHook;
    std::chrono::steady_clock::time_point _lastFrame{};
    bool _started = false;
};

}  // namespace engine
