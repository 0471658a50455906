// The per-engine input queue, its delivery in the Input phase and the pointer and key state.
#include "engine/platform/Input.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Keeps one input object per engine and feeds it from a queue of frames. Input::Of searches this
// list for the engine and, on a miss, creates the input and connects DeliverFrame to the engine's
// Input phase. The constructor and destructor add and remove the entry, so the raw pointers here
// never outlast their objects. DeliverFrame takes one queued frame, and for each event updates the
// state through Apply before emitting it.
std::vector<std::pair<const Engine*, Input*>>& Registry() {
    static std::vector<std::pair<const Engine*, Input*>> registry;
    return registry;
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

Input& Input::Of(Engine& engine) {
    for (const auto& [owner, input] : Registry()) {
        if (owner == &engine) {
            return *input;
        }
    }
    // The hook's callable is the owner: the input goes when the engine frees its hooks.
    std::shared_ptr<Input> input(new Input(engine));
    Input& raw = *input;
    // The lambda's copy of the shared pointer keeps the object alive once the local one goes,
    // which is why returning the reference works.
    engine.Hooks(FramePhase::Input).Connect(engine, [input] { input->DeliverFrame(); });
    return raw;
}

Input* Input::Current() {
    if (!Engine::HasCurrent()) {
        Log::Error("no input: no engine is running");
        return nullptr;
    }
    return &Of(Engine::Current());
}

bool Input::BackKeyDown() {
    return Engine::HasCurrent() && Of(Engine::Current()).BackKeyPressedThisFrame();
}

Vec2 Input::PointerScreenPosition() {
    return Engine::HasCurrent() ? Of(Engine::Current()).PointerPosition() : Vec2{};
}

Input::Input(Engine& engine) {
    Registry().emplace_back(&engine, this);
}

Input::~Input() {
    std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
}

bool Input::Valid(const InputEvent& event) {
    if (!Finite(event.position) || !Finite(event.scrollDelta)) {
        Log::Warning("input event refused: position or scroll is not a finite number");
        return false;
    }
    return true;
}

void Input::Post(const InputEvent& event) {
    if (!Valid(event)) {
        return;
    }
    if (_frames.empty()) {
        _frames.emplace_back();
    }
    // Joins the frame delivered next, even when later ones wait: with three frames queued, the
    // event goes into the first.
    _frames.front().push_back(event);
}

void Input::PostInNewFrame(const InputEvent& event) {
    if (!Valid(event)) {
        return;
    }
    _frames.emplace_back();
    _frames.back().push_back(event);
}

void Input::DeliverFrame() {
    // Reset before the empty check, so a frame without events does not repeat the last press,
    // release, back key or scroll.
    _pressedThisFrame = false;
    _releasedThisFrame = false;
    _backThisFrame = false;
    _scrollThisFrame = {};
    if (_frames.empty()) {
        return;
    }
    // Taken off the queue before any listener runs: a listener may post or clear the queue without
    // disturbing this loop, and what it posts waits for a later delivery.
    const std::vector<InputEvent> events = std::move(_frames.front());
    _frames.pop_front();
    for (const InputEvent& event : events) {
        Apply(event);
        _events.Emit(event);
    }
}

void Input::Apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEventKind::PointerDown:
            _pointerPosition = event.position;
            _pointerDown = true;
            _pressedThisFrame = true;
            break;
        case InputEventKind::PointerMove:
            _pointerPosition = event.position;
            break;
        case InputEventKind::PointerUp:
            _pointerPosition = event.position;
            // An up without a down before it is not a release. A down and up in one frame leave
            // both flags set and the pointer up.
            if (_pointerDown) {
                _releasedThisFrame = true;
            }
            _pointerDown = false;
            break;
        case InputEventKind::Scroll:
            _pointerPosition = event.position;
            _scrollThisFrame = _scrollThisFrame + event.scrollDelta;
            break;
        case InputEventKind::BackKey:
            _backThisFrame = true;
            break;
    }
}

}  // namespace engine
