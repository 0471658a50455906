// The web build's window: the page's canvas "#canvas" with a WebGL 1 context, through
// Emscripten's HTML5 API. The page lays the canvas over the whole viewport (CSS); its drawable
// follows that size times the device pixel ratio, and the game letterboxes inside it as on the
// desktop. Touches and the mouse become the one pointer (TouchPointer); Escape and the browser's
// back button (reported by the page's script through mb_web_back_key) are the back key.
//
// Events arrive from the browser between frames; they wait in a queue that PumpEvents hands
// to the frame. A page has one canvas, so one window is open at a time; offscreen windows
// (screenshots) do not exist here.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/TouchPointer.h"
#include "engine/platform/Window.h"
#include "engine/platform/web/PagePicture.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

struct PageInput {
    Window* window = nullptr;
    TouchPointer pointer;
    std::vector<WindowEvent> queue;
    // Drawable pixels per CSS pixel, and the drawable's height, as of the last size check.
    double scale = 1;
    int pixelHeight = 0;
};

PageInput& Page() {
    static PageInput page;
    return page;
}

void Queue(const std::optional<WindowEvent>& event) {
    if (event) {
        Page().queue.push_back(*event);
    }
}

// CSS pixels from the canvas's top-left to drawable pixels from its bottom-left.
float DrawableX(double cssX) {
    return static_cast<float>(cssX * Page().scale);
}
float DrawableY(double cssY) {
    return static_cast<float>(Page().pixelHeight - 1) - static_cast<float>(cssY * Page().scale);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* /*unused*/) {
    TouchPointer& pointer = Page().pointer;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (touch.isChanged == 0) {
            continue;
        }
        const float x = DrawableX(static_cast<double>(touch.targetX));
        const float y = DrawableY(static_cast<double>(touch.targetY));
        const long finger = static_cast<long>(touch.identifier);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                Queue(pointer.TouchStart(finger, x, y));
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                Queue(pointer.TouchMove(finger, x, y));
                break;
            default:  // end and cancel
                Queue(pointer.TouchEnd(finger, x, y));
                break;
        }
    }
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events on the game
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* /*unused*/) {
    TouchPointer& pointer = Page().pointer;
    const float x = DrawableX(static_cast<double>(event->targetX));
    const float y = DrawableY(static_cast<double>(event->targetY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (event->button == 0) {
                Queue(pointer.MouseDown(x, y));
            }
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            Queue(pointer.MouseMove(x, y));
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (event->button == 0) {
                Queue(pointer.MouseUp(x, y));
            }
            break;
        default:
            break;
    }
    return EM_TRUE;
}

EM_BOOL OnWheel(int /*type*/, const EmscriptenWheelEvent* event, void* /*unused*/) {
    // The page counts pixels (mode 0) or lines (mode 1) toward the user; the engine counts
    // wheel steps away from the user.
    const double perStep = event->deltaMode == DOM_DELTA_PIXEL ? 100.0 : 3.0;
    WindowEvent scroll{WindowEventType::Scroll,
                       DrawableX(static_cast<double>(event->mouse.targetX)),
                       DrawableY(static_cast<double>(event->mouse.targetY))};
    scroll.scrollX = static_cast<float>(event->deltaX / perStep);
    scroll.scrollY = static_cast<float>(-event->deltaY / perStep);
    Page().queue.push_back(scroll);
    return EM_TRUE;
}

EM_BOOL OnKey(int /*type*/, const EmscriptenKeyboardEvent* event, void* /*unused*/) {
    if (event->repeat == 0 && std::strcmp(event->key, "Escape") == 0) {
        Page().queue.push_back({WindowEventType::Back, 0, 0});
        return EM_TRUE;
    }
    return EM_FALSE;  // every other key stays the browser's
}

void Listen() {
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (options.offscreen) {
        Log::Error("Window: the web build draws only into the page's canvas (no offscreen)");
        return nullptr;
    }
    if (Page().window != nullptr) {
        Log::Error("Window: the page's canvas already has a window");
        return nullptr;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        Log::Error("Window: the browser gave no WebGL context (error " +
                   std::to_string(static_cast<long>(context)) + ")");
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<Window> window(new Window());
    window->_context = reinterpret_cast<void*>(static_cast<std::intptr_t>(context));
    window->_driver = "html5";
    window->_window = nullptr;  // no SDL window: the canvas is the page's
    window->_pressed = false;   // TouchPointer keeps the pointer's state
    // The browser shows a frame when the animation-frame callback returns.
    window->_vsync = true;
    window->UpdatePixelSize();
    Page().window = window.get();
    Listen();
    return window;
}

std::unique_ptr<Window> Window::OpenOffscreen(int width, int height) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    return Open(options);
}

std::unique_ptr<Window> Window::TryOpen(const char* /*driver*/, const WindowOptions& options,
                                        std::string& /*error*/) {
    return Open(options);
}

Window::~Window() {
    if (Page().window == this) {
        emscripten_html5_remove_all_event_listeners();
        Page().window = nullptr;
        Page().queue.clear();
        Page().pointer = {};
    }
    if (_context != nullptr) {
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(
            reinterpret_cast<std::intptr_t>(_context)));
    }
}

void Window::UpdatePixelSize() {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = static_cast<int>(std::lround(cssWidth * ratio));
    const int height = static_cast<int>(std::lround(cssHeight * ratio));
    if (width != _pixelWidth || height != _pixelHeight) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
    }
    _pixelWidth = width;
    _pixelHeight = height;
    Page().scale = cssWidth > 0 ? static_cast<double>(width) / cssWidth : ratio;
    Page().pixelHeight = height;
}

void Window::PumpEvents(WindowEvents& events) {
    // Resizes, turns of the phone and zoom (which changes the pixel ratio) all show here.
    const int width = _pixelWidth;
    const int height = _pixelHeight;
    UpdatePixelSize();
    if (width != _pixelWidth || height != _pixelHeight) {
        events.Push({WindowEventType::Resized, static_cast<float>(_pixelWidth),
                     static_cast<float>(_pixelHeight)});
    }
    for (const WindowEvent& event : Page().queue) {
        events.Push(event);
    }
    Page().queue.clear();
}

void Window::Present() {
    // The browser shows the frame itself; the page may ask what it holds before it does.
    PagePicture::Sample(_pixelWidth, _pixelHeight);
}

void Window::SetKeepAwake(bool keepAwake) {
    // The Screen Wake Lock API where the browser has it (a secure page); elsewhere the system
    // decides, as it would for any page.
    // clang-format off
    if (keepAwake) {
        EM_ASM({ if (typeof Module.mbKeepAwake === 'function') { Module.mbKeepAwake(true); } });
    } else {
        EM_ASM({ if (typeof Module.mbKeepAwake === 'function') { Module.mbKeepAwake(false); } });
    }
    // clang-format on
}

void Window::MakeCurrent() {
    emscripten_webgl_make_context_current(
        static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(_context)));
}

}  // namespace engine

/// The page's script reports the browser's back button (a history step) as the back key.
extern "C" EMSCRIPTEN_KEEPALIVE void mb_web_back_key() {
    engine::Page().queue.push_back({engine::WindowEventType::Back, 0, 0});
}
