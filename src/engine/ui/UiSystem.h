// The UI of one engine: its canvases and their draw order, UI raycasts, the pointer dispatcher,
// the screen size of overlay canvases, and the per-frame layout pass.
//
// Design. Each Engine has at most one UiSystem, made on first use by UiSystem::Of (a canvas or
// a grid layout being enabled makes it). Like the input it listens to, it is owned by the
// engine's frame hooks: its FramePhase::Animation hook (the layout pass: canvases refreshed,
// then grid layouts rebuilt, so the renderer sees this frame's layout). It keeps its own
// connection to the input's events (pointer events go to the dispatcher), which ends with it.
// Canvases and grid layouts join in OnEnable and leave in OnDisable, so the system never holds a
// freed one.
//
// A raycast goes through the canvases from the last drawn to the first; inside a canvas it
// walks the tree from the last drawn object back (children after their parent, later
// siblings on top), testing each graphic that takes the pointer against the ray from the
// screen point. Inactive subtrees and whatever lies outside an enabled RectMask are skipped;
// a canvas below another canvas is tested as a canvas of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;
class GridLayout;
class PointerDispatcher;
class RectMask;
class SceneObject;
struct InputEvent;
struct Rect;
struct UiAffine;
struct UiRay;

/// One graphic to draw and the mask that clips it.
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    const RectMask* clip = nullptr;  // the innermost enabled mask on it or above it, or nullptr
};

/// One graphic under a screen point.
struct UiHit {
    SceneObject* object = nullptr;  // nullptr: nothing was hit
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Vec2 localPoint;  // in the object's local units
};

class UiSystem {
  public:
    /// The UI of `engine`, made on first use; it lives as long as the engine.
    [[nodiscard]] static UiSystem& Of(Engine& engine);
    /// The UI of the running engine, or nullptr (logged) when no engine runs.
    [[nodiscard]] static UiSystem* Current();

    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// Screen pixels of canvases drawn without a camera (default 1080 x 1920).
    [[nodiscard]] Vec2 ScreenSize() const { return _screenSize; }
    /// Both sizes must be positive; otherwise the call is refused (logged).
    void SetScreenSize(int width, int height);

    /// The sort layer names in draw order (the game gives its six canvas layers).
    void SetSortingLayers(std::vector<std::string> namesInDrawOrder);
    [[nodiscard]] const std::vector<std::string>& SortingLayers() const { return _layers; }
    /// A layer's place in the draw order, or -1 for a name not in the list.
    [[nodiscard]] int SortingLayerIndex(std::string_view name) const;

    /// Enabled canvases, first drawn first. A canvas under another canvas without a sort layer
    /// name of its own sorts with its root canvas (after it).
    [[nodiscard]] std::vector<Canvas*> CanvasesInDrawOrder() const;
    /// Every enabled graphic that draws something, on active objects, in draw order: canvases
    /// as above, each in tree order (a parent before its children). The pointers are valid
    /// until the objects are destroyed.
    [[nodiscard]] std::vector<UiDrawItem> DrawList() const;

    /// Every graphic under the screen point (pixels, origin bottom-left), topmost first. The
    /// pointers are valid until the objects are destroyed.
    [[nodiscard]] std::vector<UiHit> RaycastAll(Vec2 screen);
    /// The topmost graphic under the screen point (object nullptr when none).
    [[nodiscard]] UiHit Raycast(Vec2 screen);

    /// Pixels the pointer must move from its press before a drag begins (default 10).
    [[nodiscard]] float DragThreshold() const;
    /// Negative or non-finite values are refused (logged).
    void SetDragThreshold(float pixels);
    [[nodiscard]] PointerDispatcher& Pointer() { return *_pointer; }

    /// Refreshes every root canvas and rebuilds every enabled grid layout now (the Animation
    /// phase does this every frame).
    void UpdateLayout();
    /// Refreshes every root canvas now (every raycast does this first).
    void RefreshCanvases();

  private:
    friend class Canvas;
    friend class GridLayout;

    struct CanvasEntry {
        Canvas* canvas;
        std::uint64_t serial;
    };

    UiSystem();
    std::uint64_t AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddGridLayout(GridLayout* layout);
    void RemoveGridLayout(GridLayout* layout);
    void HandleInput(const InputEvent& event);
    /// Collects hits under `object` topmost first; true when `firstOnly` and one was found.
    /// `map` is the object's local-to-world map, `parentRect` its parent's rectangle.
    bool Walk(SceneObject& object, const UiAffine& map, const Rect& parentRect, Canvas& canvas,
              const UiRay& ray, bool firstOnly, std::vector<UiHit>& hits) const;
    std::vector<UiHit> Cast(Vec2 screen, bool firstOnly);
    void CollectDrawn(const SceneObject& object, const Canvas& canvas, const RectMask* clip,
                      std::vector<UiDrawItem>& out) const;

    Vec2 _screenSize{1080, 1920};
    std::vector<std::string> _layers;
    std::vector<CanvasEntry> _canvases;
    std::uint64_t _nextSerial = 1;
    std::vector<GridLayout*> _gridLayouts;
    std::unique_ptr<PointerDispatcher> _pointer;
    ScopedConnection _input;
};

}  // namespace engine
