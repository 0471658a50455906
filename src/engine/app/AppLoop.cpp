// Frame pacing, event pumping and the draw phase of the windowed loop.
#include "engine/app/AppLoop.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AppQuit.h"
#include "engine/platform/Camera.h"
#include "engine/platform/DisplayRequests.h"
#include "engine/platform/Input.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Screenshot.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiSystem.h"

namespace engine {

AppLoop::AppLoop(Engine& engine, Window& window) : _engine(engine), _window(window) {
    _drawHook = _engine.Hooks(FramePhase::Draw).Connect([this] { Draw(); });
}

AppLoop::~AppLoop() = default;

void AppLoop::SetFixedStep(double seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::Warning("AppLoop: fixed step " + std::to_string(seconds) + " refused");
        return;
    }
    _fixedStep = seconds;
}

void AppLoop::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond < 0) {
        Log::Warning("AppLoop: frame rate " + std::to_string(framesPerSecond) + " refused");
        return;
    }
    _frameRate = framesPerSecond;
}

void AppLoop::FitScreen(const Viewport& viewport) {
    if (viewport.Empty()) {
        return;  // a minimised window: keep the last sizes
    }
    const int width = viewport.width;
    const int height = viewport.height;
    if (Camera* camera = Camera::Main();
        camera != nullptr && (camera->PixelWidth() != width || camera->PixelHeight() != height)) {
        camera->SetPixelSize(width, height);
    }
    UiSystem& ui = UiSystem::Of(_engine);
    if (ui.ScreenSize() != Vec2{static_cast<float>(width), static_cast<float>(height)}) {
        ui.SetScreenSize(width, height);
    }
}

bool AppLoop::Step() {
    using Clock = std::chrono::steady_clock;
    if (_quit) {
        return false;
    }
    // Without vsync nothing else holds the frame rate: sleep out the rest of the frame.
    const int frameRate = _frameRate.value_or(DisplayRequests::TargetFrameRate());
    if (_keepAwake != DisplayRequests::KeepAwake()) {
        _keepAwake = DisplayRequests::KeepAwake();
        _window.SetKeepAwake(_keepAwake);
    }
    if (_started) {
        // What the last frame loaded (a scene and its sprites) goes up between frames, behind the
        // loading cover, not on the frame a sprite first shows; what a frame draws goes up as it
        // is drawn. So the first frame waits for no texture it does not show.
        _renderer.Textures().UploadDecoded(Resources::Instance());
    }
    if (_started && frameRate > 0 && !_window.VsyncOn()) {
        const auto frame = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / frameRate));
        std::this_thread::sleep_until(_lastFrame + frame);
    }
    const Clock::time_point now = Clock::now();
    double delta = 1.0 / (frameRate > 0 ? frameRate : kDefaultFrameRate);
    if (_started) {
        delta = std::min(std::chrono::duration<double>(now - _lastFrame).count(), kMaxFrameSeconds);
    }
    if (_fixedStep > 0) {
        delta = _fixedStep;
    }
    _lastFrame = now;
    _started = true;

    _events.Clear();
    _window.PumpEvents(_events);
    if (_events.Has(WindowEventType::Quit)) {
        _quit = true;
    }
    // Pointer positions, the camera's screen and the UI's share the game picture's pixels.
    _viewport = Letterbox::Fit(_window.PixelWidth(), _window.PixelHeight());
    FitScreen(_viewport);
    _input.Forward(_events, _viewport, Input::Of(_engine));
    _engine.RunFrame(delta);
    _window.Present();
    // The game asks to quit (its quit popup) through AppQuit; the frame it asked in is shown.
    if (AppQuit::Requested()) {
        _quit = true;
    }
    return !_quit;
}

int AppLoop::Run(int maxFrames) {
    int frames = 0;
    while (!_quit && (maxFrames < 0 || frames < maxFrames)) {
        Step();
        ++frames;
    }
    return frames;
}

void AppLoop::Draw() {
    const int width = _window.PixelWidth();
    const int height = _window.PixelHeight();
    _list.Clear();
    if (_source) {
        _source(_list, width, height);
    }
    _stats = _renderer.Render(_list, nullptr, width, height,
                              ColorGradingSettings::FromCamera(Camera::Main()), _background);
}

bool AppLoop::SaveScreenshot(const std::filesystem::path& file, int width, int height) {
    if (width == 0 && height == 0) {
        width = _window.PixelWidth();
        height = _window.PixelHeight();
    }
    if (width <= 0 || height <= 0) {
        Log::Error("AppLoop: screenshot \"" + file.string() + "\" of " + std::to_string(width) +
                   " x " + std::to_string(height) + " refused");
        return false;
    }
    FitScreen(Letterbox::Fit(width, height));
    DrawList list;
    if (_source) {
        _source(list, width, height);
    }
    const bool saved =
        Screenshot::Save(_renderer, list, width, height,
                         ColorGradingSettings::FromCamera(Camera::Main()), _background, file);
    FitScreen(Letterbox::Fit(_window.PixelWidth(), _window.PixelHeight()));
    return saved;
}

}  // namespace engine
