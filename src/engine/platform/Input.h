// The input of one engine: queued pointer and key events, delivered in the frame's Input phase,
// and the pointer and back-key state the game reads.
//
// Design. Each Engine has at most one Input, made on first use by Input::Of; it lives as long
// as the engine (its FramePhase::Input hook owns it). Events wait in a queue of frames: the
// platform layer posts into the next frame, a driver may post into frames after everything
// queued so far (a drag in steps, one move per frame). Each Input phase takes one frame of
// events, and for each event in order first updates the state below, then emits it to the
// listeners (the UI's pointer dispatcher is one), so handlers already see the new position. The
// "this frame" queries hold from that Input phase until the next one.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/platform/InputEvent.h"

namespace engine {

class Engine;

class Input {
  public:
    /// The input of `engine`, made on first use; it lives as long as the engine.
    [[nodiscard]] static Input& Of(Engine& engine);
    /// The input of the running engine, or nullptr (logged) when no engine runs.
    [[nodiscard]] static Input* Current();
    /// The back key went down in this frame (false when no engine runs).
    [[nodiscard]] static bool BackKeyDown();
    /// The pointer's screen position in pixels (the origin when no engine runs).
    [[nodiscard]] static Vec2 PointerScreenPosition();

    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// Queues an event for the next Input phase. Positions that are not finite are refused
    /// (logged).
    void Post(const InputEvent& event);
    /// Queues an event for the frame after every frame queued so far.
    void PostInNewFrame(const InputEvent& event);
    /// Frames of events still waiting (0 when nothing is queued).
    [[nodiscard]] std::size_t PendingFrames() const { return _frames.size(); }
    /// Drops every queued event.
    void ClearQueue() { _frames.clear(); }

    /// Delivers the next frame of events now; the Input phase runs this once per frame.
    void DeliverFrame();

    /// Each delivered event, emitted after the state below is updated.
    [[nodiscard]] Signal<const InputEvent&>& Events() { return _events; }

    /// Screen pixels, origin bottom-left: where the pointer was last seen.
    [[nodiscard]] Vec2 PointerPosition() const { return _pointerPosition; }
    [[nodiscard]] bool IsPointerDown() const { return _pointerDown; }
    [[nodiscard]] bool PointerPressedThisFrame() const { return _pressedThisFrame; }
    [[nodiscard]] bool PointerReleasedThisFrame() const { return _releasedThisFrame; }
    [[nodiscard]] bool BackKeyPressedThisFrame() const { return _backThisFrame; }
    /// A layer over the whole screen (an advert, a service's board) keeps this frame's back
    /// key for itself: call it from a listener, and no later reader sees the key this frame.
    void TakeBackKey() { _backThisFrame = false; }
    /// Wheel movement summed over this frame's scroll events.
    [[nodiscard]] Vec2 ScrollThisFrame() const { return _scrollThisFrame; }

  private:
    explicit Input(Engine& engine);
    [[nodiscard]] static bool Valid(const InputEvent& event);
    void Apply(const InputEvent& event);

    std::deque<std::vector<InputEvent>> _frames;
    Signal<const InputEvent&> _events;
    Vec2 _pointerPosition;
    bool _pointerDown = false;
    bool _pressedThisFrame = false;
    bool _releasedThisFrame = false;
    bool _backThisFrame = false;
    Vec2 _scrollThisFrame;
};

}  // namespace engine
