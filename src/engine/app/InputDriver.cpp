// Queued scripted input, and finding objects' screen centres by path.
#include "engine/app/InputDriver.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

// Turns scripted gestures into input events, each posted in a new frame of the engine's Input, and
// plays those frames on request. Calls that take a path first resolve it to a screen point through
// ScreenCentreOf, then go through the same calls as plain points. The pointer position kept here
// runs ahead of the engine: it is where the pointer will be once the queue has played, and it
// starts from the input's present position so that a first drag or release has an origin.
InputDriver::InputDriver(Engine& engine) : _engine(engine), _input(Input::Of(engine)) {
    _position = _input.PointerPosition();
}

// Splits at the first slash: "Root/Child/Leaf" looks for a root "Root", then "Child/Leaf" below
// it. A scene that has the root but not the rest doesn't end the search, so a later scene with a
// root of the same name can still match.
SceneObject* InputDriver::FindByPath(std::string_view path) {
    if (!Engine::HasCurrent() || path.empty()) {
        return nullptr;
    }
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Scene* scene : Engine::Current().LoadedScenes()) {
        if (scene->IsUnloading()) {
            continue;
        }
        SceneObject* root = scene->FindRoot(rootName);
        if (root == nullptr) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        if (Transform* found = root->GetTransform().Find(path.substr(slash + 1))) {
            return &found->GetObject();
        }
    }
    return nullptr;
}

std::optional<Vec2> InputDriver::ScreenCentreOf(std::string_view path) {
    SceneObject* object = FindByPath(path);
    if (object == nullptr) {
        Log::Warning("input driver: no object at '" + std::string(path) + "'");
        return std::nullopt;
    }
    const LayoutRect* rect = LayoutRect::Of(*object);
    const Vec3 world = rect != nullptr ? rect->WorldCentre() : object->GetTransform().Position();
    // The canvas comes first because its own mapping places its objects on screen; the main camera
    // serves only objects without one.
    if (const Canvas* canvas = Canvas::Of(*object)) {
        return canvas->WorldToScreen(world);
    }
    if (const Camera* camera = Camera::Main()) {
        return camera->WorldToScreen(world).XY();
    }
    Log::Warning("input driver: '" + std::string(path) +
                 "' is on no canvas and there is no main camera");
    return std::nullopt;
}

void InputDriver::Press(Vec2 screen) {
    _position = screen;
    _input.PostInNewFrame({InputEventKind::PointerDown, screen, {}});
}

// The point is worked out now, not when the frame plays. If queued frames will move the object,
// run them before this call, or the press lands where the object used to be.
bool InputDriver::PressOn(std::string_view path) {
    const std::optional<Vec2> at = ScreenCentreOf(path);
    if (at) {
        Press(*at);
    }
    return at.has_value();
}

void InputDriver::DragTo(Vec2 screen, int steps) {
    steps = std::max(1, steps);
    const Vec2 from = _position;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // Counting from 1 leaves out the start point, which was already sent. From (0, 0) to (100,
        // 0) in 4 steps the moves go to x = 25, 50, 75 and 100.
        _input.PostInNewFrame({InputEventKind::PointerMove, from + (screen - from) * t, {}});
    }
    _position = screen;
}

bool InputDriver::DragToObject(std::string_view path, int steps) {
    const std::optional<Vec2> at = ScreenCentreOf(path);
    if (at) {
        DragTo(*at, steps);
    }
    return at.has_value();
}

void InputDriver::Release() {
    // Uses the queued position, so a release straight after a drag lands at the drag's end even
    // though no frame has run yet.
    _input.PostInNewFrame({InputEventKind::PointerUp, _position, {}});
}

void InputDriver::ReleaseAt(Vec2 screen) {
    _position = screen;
    Release();
}

bool InputDriver::ReleaseOn(std::string_view path) {
    const std::optional<Vec2> at = ScreenCentreOf(path);
    if (at) {
        ReleaseAt(*at);
    }
    return at.has_value();
}

void InputDriver::Tap(Vec2 screen) {
    Press(screen);
    Release();
}

bool InputDriver::TapOn(std::string_view path) {
    const std::optional<Vec2> at = ScreenCentreOf(path);
    if (at) {
        Tap(*at);
    }
    return at.has_value();
}

void InputDriver::Scroll(Vec2 screen, Vec2 delta) {
    _position = screen;
    _input.PostInNewFrame({InputEventKind::Scroll, screen, delta});
}

void InputDriver::Back() {
    _input.PostInNewFrame({InputEventKind::BackKey, _position, {}});
}

std::size_t InputDriver::PendingFrames() const {
    return _input.PendingFrames();
}

int InputDriver::Run(double step) {
    int frames = 0;
    // The count is read again before each frame, so input queued by code running inside a frame is
    // played too. The loop ends only because running a frame takes queued input away.
    while (_input.PendingFrames() > 0) {
        _engine.RunFrame(step);
        ++frames;
    }
    return frames;
}

}  // namespace engine
