// The program's window and its OpenGL ES 2 context through SDL2, and the pump that turns the
// system's events into the frame's WindowEvents. Also opens display-less offscreen contexts for
// screenshots and tests.
#pragma once

#include <future>
#include <memory>
#include <string>

#include "engine/platform/WindowEvents.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Merge Brigade";
    /// Size in screen pixels; 0 x 0 fits the 1080 x 1920 design to the screen (DisplayFit).
    int width = 0;
    int height = 0;
    /// Wait for the display's refresh on Present().
    bool vsync = true;
    bool hidden = false;
    /// Draw without a display: SDL's "offscreen" video driver (an EGL pbuffer, no X needed),
    /// else a hidden window on the default driver (which works under Xvfb).
    bool offscreen = false;
};

class Window {
  public:
    /// Opens a window with a current GLES 2 context; nullptr (one log line with SDL's reason)
    /// when there is no display or no GL. Windows share SDL's video driver: the first one open
    /// chooses it.
    [[nodiscard]] static std::unique_ptr<Window> Open(const WindowOptions& options);
    /// Open() with offscreen and hidden set, at `width` x `height` pixels.
    [[nodiscard]] static std::unique_ptr<Window> OpenOffscreen(int width, int height);
    /// Loads SDL (and the libraries it links) on a thread of its own, then Mesa's GL driver
    /// (GlDriverPreload), so that a window opened later finds them there: a program that will
    /// open one calls this before its other start-up work. The future is ready once the loads
    /// have ended, however they ended.
    [[nodiscard]] static std::future<void> LoadLibraryAhead();

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The drawable size in pixels (the GL framebuffer; larger than the window's size in screen
    /// units on high-density screens). Updated by PumpEvents.
    [[nodiscard]] int PixelWidth() const { return _pixelWidth; }
    [[nodiscard]] int PixelHeight() const { return _pixelHeight; }
    /// True when Present() waits for the display (false for offscreen contexts).
    [[nodiscard]] bool VsyncOn() const { return _vsync; }
    /// SDL's video driver in use ("x11", "wayland", "offscreen", ...).
    [[nodiscard]] const std::string& Driver() const { return _driver; }

    /// Appends every pending system event this window understands to `events`.
    void PumpEvents(WindowEvents& events);
    /// Shows the frame drawn into the window's framebuffer.
    void Present();
    /// Keeps the screen from dimming or sleeping while on (SDL's screen saver setting).
    void SetKeepAwake(bool keepAwake);
    /// Makes this window's context current (after another context was used).
    void MakeCurrent();

  private:
    Window() = default;
    [[nodiscard]] static std::unique_ptr<Window> TryOpen(const char* driver,
                                                         const WindowOptions& options,
                                                         std::string& error);
    void UpdatePixelSize();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::string _driver;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    bool _vsync = false;
    bool _pressed = false;
};

}  // namespace engine
