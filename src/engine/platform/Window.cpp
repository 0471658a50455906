// SDL2 window and context set-up, the video driver choice, and event translation.
#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/DisplayFit.h"
#include "engine/platform/GlDriverPreload.h"
#include "engine/platform/SdlLibrary.h"

namespace engine {
namespace {

// SDL's video subsystem and its GL library stay loaded from the first window to the end of the
// program: unloading Mesa's drivers leaks what they keep and buys nothing, as programs here open
// their window once. Only a failed offscreen attempt stops video again, to try another driver.
bool StartVideo(const char* driver, std::string& error) {
    if (Sdl().WasInit(SDL_INIT_VIDEO) != 0) {
        return true;  // already running: its driver serves every window
    }
    Sdl().SetMainReady();
    if (driver != nullptr) {
        Sdl().SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    } else {
        Sdl().ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // Reach GLES through EGL everywhere, so the same GL library serves X11, Wayland and offscreen.
    Sdl().SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // On X11 go to EGL at once: SDL otherwise loads GLX first and makes a throw-away GLX context
    // to read its extensions (Mesa's whole driver loaded twice) before it turns to EGL anyway.
    Sdl().SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = Sdl().GetError();
        return false;
    }
    return true;
}

bool& LibraryHeld() {
    static bool held = false;
    return held;
}

// Takes the lasting reference on the GL library. SDL picks GLX or EGL when it loads the library,
// from the attributes set at that moment, so this runs after they are set.
bool HoldLibrary(std::string& error) {
    if (LibraryHeld()) {
        return true;
    }
    if (Sdl().GL_LoadLibrary(nullptr) != 0) {
        error = Sdl().GetError();
        return false;
    }
    LibraryHeld() = true;
    return true;
}

void StopVideo() {
    if (LibraryHeld()) {
        Sdl().GL_UnloadLibrary();
        LibraryHeld() = false;
    }
    if (Sdl().WasInit(SDL_INIT_VIDEO) != 0) {
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Drivers that show nothing: a window asked for on screen must not silently land on one.
bool ShowsNothing(const char* driver) {
    const std::string name = driver != nullptr ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

DisplaySize ChooseSize(const WindowOptions& options) {
    if (options.width > 0 && options.height > 0) {
        return {options.width, options.height};
    }
    SDL_Rect usable{};
    if (Sdl().GetDisplayUsableBounds(0, &usable) != 0) {
        return DisplayFit::WindowSize({0, 0});
    }
    return DisplayFit::WindowSize({usable.w, usable.h});
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    std::string error;
    if (SdlLibrary::Load(error) == nullptr) {
        Log::Error("Window: cannot open a window: " + error);
        return nullptr;
    }
    if (options.offscreen) {
        WindowOptions hidden = options;
        hidden.hidden = true;
        const bool fresh = Sdl().WasInit(SDL_INIT_VIDEO) == 0;
        if (auto window = TryOpen("offscreen", hidden, error)) {
            return window;
        }
        if (fresh) {
            StopVideo();  // let the default driver have a go
        }
        std::string fallbackError;
        if (auto window = TryOpen(nullptr, hidden, fallbackError)) {
            Log::Info("Window: offscreen driver unavailable (" + error +
                      "); using a hidden window on '" + window->Driver() + "'");
            return window;
        }
        Log::Error("Window: no GL context could be made: offscreen driver: " + error +
                   "; default driver: " + fallbackError);
        return nullptr;
    }
    const bool fresh = Sdl().WasInit(SDL_INIT_VIDEO) == 0;
    if (auto window = TryOpen(nullptr, options, error)) {
        return window;
    }
    if (fresh) {
        StopVideo();  // a later offscreen request may still succeed
    }
    Log::Error("Window: cannot open a window: " + error);
    return nullptr;
}

std::future<void> Window::LoadLibraryAhead() {
    return std::async(std::launch::async, [] {
        std::string ignored;  // Open() reports a failure
        (void)SdlLibrary::Load(ignored);
        // Then Mesa's driver, while the main thread loads the first scene.
        GlDriverPreload::Run();
    });
}

std::unique_ptr<Window> Window::OpenOffscreen(int width, int height) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.hidden = true;
    options.vsync = false;
    return Open(options);
}

std::unique_ptr<Window> Window::TryOpen(const char* driver, const WindowOptions& options,
                                        std::string& error) {
    if (options.width < 0 || options.height < 0 || (options.width == 0) != (options.height == 0)) {
        error = "size " + std::to_string(options.width) + " x " + std::to_string(options.height) +
                " refused";
        return nullptr;
    }
    if (!StartVideo(driver, error)) {
        return nullptr;
    }
    if (!options.offscreen && ShowsNothing(Sdl().GetCurrentVideoDriver())) {
        error = std::string("no display (SDL's video driver is '") + Sdl().GetCurrentVideoDriver() +
                "')";
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());

    Sdl().GL_ResetAttributes();
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    Sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    Sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    Sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // No alpha in the window: a compositor would show the desktop through it.
    Sdl().GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (!HoldLibrary(error)) {
        return nullptr;
    }

    const DisplaySize size = ChooseSize(options);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    // A shown window may take any shape; the game letterboxes its portrait picture inside.
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    window->_window = Sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (window->_window == nullptr) {
        error = Sdl().GetError();
        return nullptr;
    }
    window->_context = Sdl().GL_CreateContext(window->_window);
    if (window->_context == nullptr) {
        error = Sdl().GetError();
        return nullptr;
    }
    if (Sdl().GL_MakeCurrent(window->_window, window->_context) != 0) {
        error = Sdl().GetError();
        return nullptr;
    }
    const char* name = Sdl().GetCurrentVideoDriver();
    window->_driver = name != nullptr ? name : "";
    // The offscreen driver has no display to wait for; its swap returns at once.
    const bool canWait = window->_driver != "offscreen";
    window->_vsync = options.vsync && canWait && Sdl().GL_SetSwapInterval(1) == 0 &&
                     Sdl().GL_GetSwapInterval() != 0;
    if (!window->_vsync) {
        Sdl().GL_SetSwapInterval(0);
    }
    window->UpdatePixelSize();
    return window;
}

Window::~Window() {
    if (_context != nullptr) {
        Sdl().GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    }
    if (_window != nullptr) {
        Sdl().DestroyWindow(_window);
    }
}

void Window::UpdatePixelSize() {
    Sdl().GL_GetDrawableSize(_window, &_pixelWidth, &_pixelHeight);
}

void Window::PumpEvents(WindowEvents& events) {
    int windowWidth = 0;
    int windowHeight = 0;
    Sdl().GetWindowSize(_window, &windowWidth, &windowHeight);
    const float scaleX =
        windowWidth > 0 ? static_cast<float>(_pixelWidth) / static_cast<float>(windowWidth) : 1;
    const float scaleY =
        windowHeight > 0 ? static_cast<float>(_pixelHeight) / static_cast<float>(windowHeight) : 1;
    // SDL counts rows from the top; the engine's screen counts them from the bottom.
    const auto pointer = [&](WindowEventType type, int x, int y) {
        events.Push({type, static_cast<float>(x) * scaleX,
                     static_cast<float>(_pixelHeight - 1) - static_cast<float>(y) * scaleY});
    };

    SDL_Event event;
    while (Sdl().PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive here too: SDL turns the first finger into the left button.
                if (event.button.button == SDL_BUTTON_LEFT && !_pressed) {
                    _pressed = true;
                    pointer(WindowEventType::PointerDown, event.button.x, event.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (_pressed) {
                    pointer(WindowEventType::PointerMove, event.motion.x, event.motion.y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && _pressed) {
                    _pressed = false;
                    pointer(WindowEventType::PointerUp, event.button.x, event.button.y);
                }
                break;
            case SDL_MOUSEWHEEL: {
                // Touch scrolling arrives as finger drags already; only real wheels count here.
                if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                    break;
                }
                // A "flipped" (natural) wheel stays as the system reports it: the user chose it.
                pointer(WindowEventType::Scroll, event.wheel.mouseX, event.wheel.mouseY);
                events.items.back().scrollX = event.wheel.preciseX;
                events.items.back().scrollY = event.wheel.preciseY;
                break;
            }
            case SDL_KEYDOWN:
                if (event.key.repeat == 0 &&
                    (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK ||
                     event.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
                    events.Push({WindowEventType::Back, 0, 0});
                }
                break;
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                events.Push({WindowEventType::Quit, 0, 0});
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    UpdatePixelSize();
                    events.Push({WindowEventType::Resized, static_cast<float>(_pixelWidth),
                                 static_cast<float>(_pixelHeight)});
                }
                break;
            default:
                break;
        }
    }
}

void Window::Present() {
    Sdl().GL_SwapWindow(_window);
}

void Window::MakeCurrent() {
    if (Sdl().GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)) != 0) {
        Log::Error(std::string("Window: cannot make its GL context current: ") + Sdl().GetError());
    }
}

void Window::SetKeepAwake(bool keepAwake) {
    if (keepAwake) {
        Sdl().DisableScreenSaver();
    } else {
        Sdl().EnableScreenSaver();
    }
}

}  // namespace engine
