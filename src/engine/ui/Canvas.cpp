// Canvas sizing, placement in front of its camera or on the screen, and sort layers.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Put on a camera's object while a canvas renders with that camera: its token expires when the
// object (and so the camera) is freed, so a canvas that outlives its camera (the popup canvas
// across a scene change) never touches a freed camera.
class CanvasCameraLink : public Component {
  public:
    std::shared_ptr<char> alive = std::make_shared<char>(0);
};

// The first component of class T on `object` (not queued for destruction) that `accept`
// takes, or nullptr. These lookups run for every canvas every frame: no list is built.
template <class T, class Accept>
T* FirstOn(const SceneObject& object, Accept accept) {
    for (const auto& component : object.Components()) {
        if (T* typed = ComponentCast<T>(component.get());
            typed != nullptr && !component->IsDestroyed() && accept(*typed)) {
            return typed;
        }
    }
    return nullptr;
}

bool IsEnabled(const Component& component) {
    return component.Enabled();
}

UiSystem* SystemOrNull() {
    return Engine::HasCurrent() ? &UiSystem::Of(Engine::Current()) : nullptr;
}

}  // namespace

void Canvas::DescribeFields(ComponentFields<Canvas>& fields) {
    fields.Add("renderMode", &Canvas::_renderMode)
        .Add("worldCamera", &Canvas::_worldCamera)
        .Add("planeDistance", &Canvas::_planeDistance)
        .Add("sortingLayerName", &Canvas::_sortingLayerName)
        .Add("sortingOrder", &Canvas::_sortingOrder);
}

Canvas* Canvas::Of(const SceneObject& object) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        if (Canvas* canvas = FirstOn<Canvas>(t->GetObject(), IsEnabled)) {
            return canvas;
        }
    }
    return nullptr;
}

Canvas::Canvas() = default;

Canvas::~Canvas() {
    if (_system != nullptr) {
        _system->RemoveCanvas(this);
    }
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    _renderMode = mode;
    Refresh();
}

Camera* Canvas::WorldCamera() const {
    if (!_cameraLinked) {
        return nullptr;
    }
    if (_cameraAlive.expired()) {
        if (!_reportedLostCamera) {
            _reportedLostCamera = true;
            Log::Info("canvas '" + GetObject().Path() +
                      "': its camera is gone; drawing as a screen overlay until one is set");
        }
        return nullptr;
    }
    // The object lives; the camera itself may have been removed from it.
    return FirstOn<Camera>(*_cameraObject,
                           [this](const Camera& camera) { return &camera == _worldCamera; });
}

void Canvas::SetWorldCamera(Camera* camera) {
    _worldCamera = camera;
    _cameraLinked = camera != nullptr;
    _reportedLostCamera = false;
    _cameraObject = nullptr;
    _cameraAlive.reset();
    if (camera != nullptr) {
        SceneObject& object = camera->GetObject();
        auto* link = object.GetComponent<CanvasCameraLink>();
        if (link == nullptr) {
            link = object.AddComponent<CanvasCameraLink>();
        }
        _cameraObject = &object;
        _cameraAlive = link->alive;
    }
    Refresh();
}

void Canvas::SetPlaneDistance(float distance) {
    if (!std::isfinite(distance)) {
        Log::Warning("canvas '" + GetObject().Path() + "': plane distance refused (not finite)");
        return;
    }
    _planeDistance = distance;
    Refresh();
}

void Canvas::SetSortingLayerName(std::string name) {
    _sortingLayerName = std::move(name);
    _reportedLayer = false;
}

int Canvas::SortingLayerIndex() const {
    UiSystem* system = _system != nullptr ? _system : SystemOrNull();
    return system != nullptr ? system->SortingLayerIndex(_sortingLayerName) : -1;
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (FirstOn<Canvas>(t->GetObject(), IsEnabled) != nullptr) {
            return false;
        }
    }
    return true;
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (Canvas* canvas = FirstOn<Canvas>(t->GetObject(), IsEnabled)) {
            root = canvas;
        }
    }
    return root;
}

Camera* Canvas::RenderCameraOrNull() const {
    return _renderMode == CanvasRenderMode::ScreenSpaceCamera ? WorldCamera() : nullptr;
}

Vec2 Canvas::ScreenSize() const {
    const Canvas* root = RootCanvas();
    if (Camera* camera = root->RenderCameraOrNull()) {
        return {static_cast<float>(camera->PixelWidth()),
                static_cast<float>(camera->PixelHeight())};
    }
    UiSystem* system = _system != nullptr ? _system : SystemOrNull();
    return system != nullptr ? system->ScreenSize() : CanvasScaler::kDefaultReferenceResolution;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    if (const CanvasScaler* scaler = FirstOn<CanvasScaler>(root->GetObject(), IsEnabled)) {
        return scaler->ScaleFactorFor(ScreenSize());
    }
    return 1.0f;
}

UiRay Canvas::ScreenRay(Vec2 screen) const {
    if (Camera* camera = RootCanvas()->RenderCameraOrNull()) {
        return {camera->ScreenToWorld({screen.x, screen.y, 0}),
                camera->GetTransform().TransformDirection({0, 0, 1})};
    }
    return {{screen.x, screen.y, 0}, {0, 0, 1}};
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    if (Camera* camera = RootCanvas()->RenderCameraOrNull()) {
        return camera->WorldToScreen(world).XY();
    }
    return world.XY();
}

LayoutRect& Canvas::Rect() {
    LayoutRect* rect = LayoutRect::Of(GetObject());
    if (rect == nullptr) {
        rect = GetObject().AddComponent<LayoutRect>();
    }
    return *rect;
}

void Canvas::Refresh() {
    if (!IsActiveAndEnabled() || !IsRootCanvas()) {
        return;
    }
    const Vec2 screen = ScreenSize();
    const float scale = ScaleFactor();
    const Vec2 size = screen / scale;
    LayoutRect& rect = Rect();
    if (!_sizedOnce) {
        // The file's layout was made at the reference size: take it without moving anything,
        // so the resize below moves anchored children as they would move on this screen.
        _sizedOnce = true;
        Vec2 reference = size;
        for (CanvasScaler* scaler : GetObject().GetComponents<CanvasScaler>()) {
            if (scaler->Enabled() &&
                scaler->UiScaleMode() == CanvasScaleMode::ScaleWithScreenSize) {
                reference = scaler->ReferenceResolution();
                break;
            }
        }
        rect._pivot = {0.5f, 0.5f};
        rect._sizeDelta = reference - rect.SizeIn(rect.ParentRect()) + rect._sizeDelta;
        rect.NoteChange();
    }
    if (rect.Pivot() != Vec2{0.5f, 0.5f}) {
        rect.SetPivot({0.5f, 0.5f});
    }
    if (rect.Size() != size) {
        rect.SetSize(size);
    }

    // Only what differs is set: a set marks everything below as moved, and the world shapes
    // and draw positions cached under the canvas would be recomputed every frame.
    Transform& t = GetTransform();
    float unit = scale;  // world units per canvas unit
    Vec3 position{screen.x * 0.5f, screen.y * 0.5f, 0};
    Quat rotation{};
    if (Camera* camera = RenderCameraOrNull()) {
        unit = scale * camera->WorldUnitsPerPixel();
        position = camera->ScreenToWorld({screen.x * 0.5f, screen.y * 0.5f, _planeDistance});
        rotation = camera->GetTransform().Rotation();
    }
    if (t.Position() != position) {
        t.SetPosition(position);
    }
    if (t.Rotation() != rotation) {
        t.SetRotation(rotation);
    }
    const Vec3 parentScale = t.Parent() != nullptr ? t.Parent()->LossyScale() : Vec3::One();
    const auto local = [unit](float parent) { return parent != 0 ? unit / parent : unit; };
    const Vec3 scaleInParent{local(parentScale.x), local(parentScale.y), local(parentScale.z)};
    if (t.LocalScale() != scaleInParent) {
        t.SetLocalScale(scaleInParent);
    }
}

void Canvas::Awake() {
    static_cast<void>(Rect());  // a canvas always has a rectangle
    if (_worldCamera != nullptr && !_cameraLinked) {
        SetWorldCamera(_worldCamera);  // set by the scene file
    }
}

void Canvas::OnEnable() {
    _system = &UiSystem::Of(Engine::Current());
    _serial = _system->AddCanvas(this);
    if (!_reportedLayer && !_sortingLayerName.empty() && !_system->SortingLayers().empty() &&
        _system->SortingLayerIndex(_sortingLayerName) < 0) {
        _reportedLayer = true;
        Log::Warning("canvas '" + GetObject().Path() + "': unknown sort layer '" +
                     _sortingLayerName + "'; it draws below every named layer");
    }
    Refresh();
}

void Canvas::OnDisable() {
    if (_system != nullptr) {
        _system->RemoveCanvas(this);
        _system = nullptr;
    }
}

MB_REGISTER_COMPONENT(Canvas, &Canvas::DescribeFields);

}  // namespace engine
