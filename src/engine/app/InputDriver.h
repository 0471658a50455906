// Scripted pointer and key input for tests and tools: presses, drags in steps and releases at
// screen points or on objects found by path, and the back key.
//
// Each call queues its events in frames of their own after everything queued so far (a press
// is one frame, a drag of n steps n frames, one move each), so the Input phase of the coming
// frames delivers them in order. Run() plays the frames until the queue is empty.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Engine;
class Input;
class SceneObject;

class InputDriver {
  public:
    /// Drives the input of `engine`, which must outlive the driver.
    explicit InputDriver(Engine& engine);

    /// The screen point (pixels, origin bottom-left) at the centre of the object at `path`:
    /// "Root/Child/Leaf", the first part a root of a loaded scene (load order, the kept scene
    /// last). The centre of its rectangle, or of its position without one, through its canvas
    /// (or the main camera outside canvases). Empty (logged) when it cannot be found.
    [[nodiscard]] static std::optional<Vec2> ScreenCentreOf(std::string_view path);
    /// The object at `path` as above, or nullptr.
    [[nodiscard]] static SceneObject* FindByPath(std::string_view path);

    void Press(Vec2 screen);
    /// False (logged, nothing queued) when the object cannot be found.
    bool PressOn(std::string_view path);
    /// Moves in `steps` equal steps (at least 1) from where the pointer was last sent.
    void DragTo(Vec2 screen, int steps = 1);
    bool DragToObject(std::string_view path, int steps = 1);
    /// Releases where the pointer is.
    void Release();
    /// Moves to `screen` and releases there in the same frame.
    void ReleaseAt(Vec2 screen);
    bool ReleaseOn(std::string_view path);
    /// A press and, in the next frame, a release at the same point.
    void Tap(Vec2 screen);
    bool TapOn(std::string_view path);
    /// A wheel movement at a point (positive y: away from the user).
    void Scroll(Vec2 screen, Vec2 delta);
    /// The back key, alone in its frame.
    void Back();

    /// Where the pointer is after everything queued so far.
    [[nodiscard]] Vec2 Position() const { return _position; }
    /// Frames still queued.
    [[nodiscard]] std::size_t PendingFrames() const;
    /// Runs frames of `step` seconds until the queue is empty; returns the frames run.
    int Run(double step = 1.0 / 60.0);

  private:
    Engine& _engine;
    Input& _input;
    Vec2 _position;
};

}  // namespace engine
