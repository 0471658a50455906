// A canvas: the root of a UI tree, its sort layer, its camera and its size and scale.
//
// A root canvas (no canvas above it) sizes and places itself, its pivot always at its centre; a
// canvas under another canvas is only a sorting unit of its own. The size in canvas units is the
// screen size divided by the scale factor of a CanvasScaler on the same object (1 without one).
// Rendering with a camera, the canvas faces the camera at planeDistance in front of it, centred on
// the screen, scaled so that its height fills the camera's view: at 1080 x 1920 with the main
// camera (10 world units high) one world unit is 192 canvas units. Without a camera (screen-space
// overlay, or a camera canvas whose camera is gone) world space is screen pixels: the canvas is
// centred on the screen and one canvas unit covers scale-factor pixels.
//
// The children's positions in files are taken as laid out at the reference resolution: before
// its first sizing a root canvas takes the reference size (the screen size without a scaler),
// then it sizes itself to the screen and every anchored child follows. A canvas updates its
// size and placement when enabled, before every UI raycast and once per frame.
//
// Draw order: canvases by sort layer (the game's list of layer names, UiSystem), then by
// sorting order, then in the order they were enabled; inside a canvas, tree order.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

template <class T>
class ComponentFields;
class Camera;
class LayoutRect;
class UiSystem;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public Component {
  public:
    static constexpr float kDefaultPlaneDistance = 10.0f;

    /// The fields scene files may set: "renderMode", "worldCamera", "planeDistance",
    /// "sortingLayerName", "sortingOrder".
    static void DescribeFields(ComponentFields<Canvas>& fields);

    /// The nearest enabled canvas on `object` or above it, or nullptr.
    [[nodiscard]] static Canvas* Of(const SceneObject& object);

    Canvas();
    ~Canvas() override;

    [[nodiscard]] CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode);
    /// The camera the canvas renders with, or nullptr when none is set or it has gone.
    [[nodiscard]] Camera* WorldCamera() const;
    /// Sets the camera (nullptr: none). The canvas never owns it; if the camera goes away the
    /// canvas falls back to screen-space overlay.
    void SetWorldCamera(Camera* camera);
    /// World units in front of the camera (default 10: the z = 0 plane for the main camera).
    [[nodiscard]] float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance);

    /// The sort layer's name (one of the names given to UiSystem::SetSortingLayers).
    [[nodiscard]] const std::string& SortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string name);
    /// Order inside the sort layer; higher draws later (on top).
    [[nodiscard]] int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    /// The layer's place in the draw order; -1 (below every named layer) for an unknown name.
    [[nodiscard]] int SortingLayerIndex() const;

    /// True when no enabled canvas lies above this one.
    [[nodiscard]] bool IsRootCanvas() const;
    /// The root canvas this canvas belongs to (itself when it is one).
    [[nodiscard]] Canvas* RootCanvas() const;
    /// True when the canvas draws through a live camera (camera mode with a camera set).
    [[nodiscard]] bool RendersWithCamera() const { return RenderCameraOrNull() != nullptr; }
    /// Screen pixels the canvas covers: its camera's pixel size, else the UI screen size.
    [[nodiscard]] Vec2 ScreenSize() const;
    /// Screen pixels per canvas unit (the scaler's factor, 1 without a scaler).
    [[nodiscard]] float ScaleFactor() const;

    /// The ray through a screen point (pixels, origin bottom-left) in world space.
    [[nodiscard]] UiRay ScreenRay(Vec2 screen) const;
    /// A world point to screen pixels.
    [[nodiscard]] Vec2 WorldToScreen(Vec3 world) const;

    /// Sizes and places a root canvas for the current screen and camera now.
    void Refresh();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class UiSystem;

    [[nodiscard]] Camera* RenderCameraOrNull() const;
    [[nodiscard]] LayoutRect& Rect();

    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Camera* _worldCamera = nullptr;
    float _planeDistance = kDefaultPlaneDistance;
    std::string _sortingLayerName;
    int _sortingOrder = 0;

    // The camera is watched through a token that expires with its object (see Canvas.cpp).
    std::weak_ptr<const void> _cameraAlive;
    SceneObject* _cameraObject = nullptr;
    bool _cameraLinked = false;
    bool _sizedOnce = false;
    mutable bool _reportedLostCamera = false;
    bool _reportedLayer = false;
    UiSystem* _system = nullptr;  // set while enabled; the system outlives its canvases
    std::uint64_t _serial = 0;    // enable order, for ties in the draw order
};

}  // namespace engine
