// Canvas registry and draw order, UI raycasts, the layout pass and input routing.
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
namespace {

std::vector<std::pair<const Engine*, UiSystem*>>& Registry() {
    // A static inside the function is built on first use, so no start-up order between source
    // files matters. The pointers own nothing; entries are added in Of and removed by the UiSystem
    // destructor.
    static std::vector<std::pair<const Engine*, UiSystem*>> registry;
    return registry;
}

// What a component is to the raycast walk. Classified once per component class: the walk
// meets every component of every object, and a dynamic_cast per component and question would
// cost more than the rest of the walk.
enum class UiKind { Other, Rect, Mask, Canvas, Graphic };

UiKind KindOf(const Component& component) {
    // Keyed by the type's identity object: a pointer comparison, where hashing the type would
    // hash its name. A type seen under two identity objects is merely classified twice.
    static std::vector<std::pair<const std::type_info*, UiKind>> kinds;
    // Given a reference to a polymorphic object, typeid yields its actual class, so each derived
    // class gets its own entry.
    const std::type_info* type = &typeid(component);
    for (const auto& [known, kind] : kinds) {
        if (known == type) {
            return kind;
        }
    }
    // Other is remembered too, so components unrelated to the UI go through the four casts only at
    // their first meeting. A class derived from one of the four gets the kind of its base, which
    // keeps the static_casts in the walks valid.
    UiKind kind = UiKind::Other;
    if (dynamic_cast<const LayoutRect*>(&component) != nullptr) {
        kind = UiKind::Rect;
    } else if (dynamic_cast<const RectMask*>(&component) != nullptr) {
        kind = UiKind::Mask;
    } else if (dynamic_cast<const Canvas*>(&component) != nullptr) {
        kind = UiKind::Canvas;
    } else if (dynamic_cast<const Graphic*>(&component) != nullptr) {
        kind = UiKind::Graphic;
    }
    kinds.emplace_back(type, kind);
    return kind;
}

}  // namespace

UiSystem& UiSystem::Of(Engine& engine) {
    // One system per engine, matched by address and made on the first request.
    for (const auto& [owner, system] : Registry()) {
        if (owner == &engine) {
            return *system;
        }
    }
    std::shared_ptr<UiSystem> system(new UiSystem());
    Registry().emplace_back(&engine, system.get());
    // The hook owns the system (see the design note in the header).
    engine.Hooks(FramePhase::Animation).Connect(engine, [system] { system->UpdateLayout(); });
    UiSystem* raw = system.get();
    // The handler holds a plain pointer, so the layout hook's shared pointer stays the one that
    // keeps the system alive. The connection itself is stored in the system.
    raw->_input = Input::Of(engine).Events().Connect(
        [raw](const InputEvent& event) { raw->HandleInput(event); });
    return *system;
}

UiSystem* UiSystem::Current() {
    if (!Engine::HasCurrent()) {
        Log::Error("no UI: no engine is running");
        return nullptr;
    }
    // Goes through Of, so the first call under a running engine creates the system.
    return &Of(Engine::Current());
}

UiSystem::UiSystem() : _pointer(std::make_unique<PointerDispatcher>(*this)) {}

UiSystem::~UiSystem() {
    // Without this, a later engine at the same address would be handed a system that no longer
    // exists.
    std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
}

void UiSystem::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("UI screen size " + std::to_string(width) + " x " + std::to_string(height) +
                     " refused (both must be positive)");
        // The previous size stays in force.
        return;
    }
    _screenSize = {static_cast<float>(width), static_cast<float>(height)};
    // Brings the canvases up to the new size now instead of at the next layout pass.
    RefreshCanvases();
}

void UiSystem::SetSortingLayers(std::vector<std::string> namesInDrawOrder) {
    _layers = std::move(namesInDrawOrder);
}

int UiSystem::SortingLayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        if (_layers[i] == name) {
            return static_cast<int>(i);
        }
    }
    // No layer has this name. Otherwise the result is the place in the draw order, 0 being the
    // first drawn; with a repeated name the first match counts.
    return -1;
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
    struct Keyed {
        // Tuples compare from left to right: layer first, then order within the layer, then the
        // serial from AddCanvas, which settles ties in favour of the canvas added earlier.
        std::tuple<int, int, std::uint64_t> key;
        Canvas* canvas;
    };
    std::vector<Keyed> sorted;
    sorted.reserve(_canvases.size());
    for (const CanvasEntry& entry : _canvases) {
        const Canvas* sorting = entry.canvas;
        // A nested canvas without a layer name borrows layer and order from its root but keeps its
        // own serial. With a root at layer 1, order 5, serial 3 and a nested canvas with serial 4,
        // the keys are (1, 5, 3) and (1, 5, 4), so the nested one is drawn after its root.
        if (sorting->SortingLayerName().empty() && !sorting->IsRootCanvas()) {
            sorting = sorting->RootCanvas();
        }
        sorted.push_back(
            {{sorting->SortingLayerIndex(), sorting->SortingOrder(), entry.serial}, entry.canvas});
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<Canvas*> canvases;
    canvases.reserve(sorted.size());
    for (const Keyed& entry : sorted) {
        canvases.push_back(entry.canvas);
    }
    return canvases;
}

std::vector<UiDrawItem> UiSystem::DrawList() const {
    std::vector<UiDrawItem> items;
    for (const Canvas* canvas : CanvasesInDrawOrder()) {
        if (canvas->IsActiveAndEnabled() && !canvas->IsDestroyed()) {
            // Each canvas starts with no clip, so a mask above a nested canvas does not reach into
            // it.
            CollectDrawn(canvas->GetObject(), *canvas, nullptr, items);
        }
    }
    return items;
}

void UiSystem::CollectDrawn(const SceneObject& object, const Canvas& canvas, const RectMask* clip,
                            std::vector<UiDrawItem>& out) const {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
        return;
    }
    // A separate pass before any graphic is added: a canvas or mask counts for the whole object,
    // wherever it stands among the components.
    for (const auto& component : object.Components()) {
        const Component* c = component.get();
        const UiKind kind = KindOf(*c);
        // The canvas being collected is exempt, or its own walk would end at its first object.
        if (kind == UiKind::Canvas && c->Enabled() && &object != &canvas.GetObject()) {
            return;  // drawn in its own turn
        }
        if (kind == UiKind::Mask && c->IsActiveAndEnabled()) {
            // The parameter is a copy, so the mask applies to this object's graphics and to
            // everything below, but not to its siblings. A mask further down replaces it, so an
            // item carries the nearest one.
            clip = static_cast<const RectMask*>(c);
        }
    }
    for (const auto& component : object.Components()) {
        const Component* c = component.get();
        if (KindOf(*c) == UiKind::Graphic && c->IsActiveAndEnabled() && !c->IsDestroyed()) {
            const auto* graphic = static_cast<const Graphic*>(c);
            if (graphic->DrawsContent()) {
                out.push_back({graphic, &canvas, clip});
            }
        }
    }
    const Transform& t = object.GetTransform();
    // Children follow their parent's graphics and go from first to last, so later siblings are
    // painted over earlier ones. Walk goes through the same tree in the opposite order.
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        CollectDrawn(t.GetChild(i)->GetObject(), canvas, clip, out);
    }
}

std::vector<UiHit> UiSystem::RaycastAll(Vec2 screen) {
    return Cast(screen, false);
}

UiHit UiSystem::Raycast(Vec2 screen) {
    std::vector<UiHit> hits = Cast(screen, true);
    return hits.empty() ? UiHit{} : hits.front();
}

std::vector<UiHit> UiSystem::Cast(Vec2 screen, bool firstOnly) {
    std::vector<UiHit> hits;
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
        Log::Warning("UI raycast refused: the screen point is not finite");
        return hits;
    }
    // The rays and rectangles below depend on the canvases' present state, which may have changed
    // since the last layout pass.
    RefreshCanvases();
    const std::vector<Canvas*> canvases = CanvasesInDrawOrder();
    // From the last drawn to the first, so the topmost hit comes first in the list and Raycast can
    // stop there.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        if (!canvas.IsActiveAndEnabled() || canvas.IsDestroyed()) {
            continue;
        }
        const UiRay ray = canvas.ScreenRay(screen);
        const LayoutRect* rect = LayoutRect::Of(canvas.GetObject());
        const Rect parentRect = rect != nullptr ? rect->ParentRect() : Rect{};
        // The full map, which walks up the parents, is worked out once per canvas; below it, each
        // step needs only the child's local values.
        if (Walk(canvas.GetObject(), UiAffine::Of(canvas.GetTransform()), parentRect, canvas, ray,
                 firstOnly, hits)) {
            break;
        }
    }
    return hits;
}

// Adds the hits at and below an object, topmost first. Returns true only when firstOnly is set and
// a hit was found, which stops the search all the way up; when collecting everything it returns
// false throughout.
bool UiSystem::Walk(SceneObject& object, const UiAffine& map, const Rect& parentRect,
                    Canvas& canvas, const UiRay& ray, bool firstOnly,
                    std::vector<UiHit>& hits) const {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
        return false;
    }
    // One pass over the components; no lookups that allocate (this runs for every object).
    const LayoutRect* rect = nullptr;
    Graphic* graphic = nullptr;
    bool masked = false;
    for (const auto& component : object.Components()) {
        Component* c = component.get();
        switch (KindOf(*c)) {
            case UiKind::Rect:
                if (rect == nullptr && !c->IsDestroyed()) {
                    rect = static_cast<const LayoutRect*>(c);
                }
                break;
            case UiKind::Mask:
                masked = masked || c->IsActiveAndEnabled();
                break;
            case UiKind::Canvas:
                if (c->Enabled() && &object != &canvas.GetObject()) {
                    // Leaves before anything is added, so the graphics of a nested canvas are not
                    // reported twice.
                    return false;  // sorted and tested as a canvas of its own
                }
                break;
            case UiKind::Graphic:
                // The first graphic that takes the pointer stands for the object, so an object
                // gives at most one hit even with several graphics.
                if (graphic == nullptr && static_cast<Graphic*>(c)->TakesPointer()) {
                    graphic = static_cast<Graphic*>(c);
                }
                break;
            case UiKind::Other:
                break;
        }
    }
    const Rect own = rect != nullptr ? rect->LocalRectIn(parentRect) : Rect{};
    Vec2 local;
    // The ray is met with the plane only if a graphic or a mask needs the answer; plain containers
    // skip that arithmetic. Their rectangle does not limit their children either: without a mask,
    // a child lying outside its parent can still be hit.
    const bool meets = (rect != nullptr && (graphic != nullptr || masked)) &&
                       RayToPlane(map, ray, local) && own.Contains(local);
    // This covers a mask on an object without a LayoutRect too: there is no area to be inside, so
    // the whole branch is left out.
    if (masked && !meets) {
        return false;  // nothing below lies inside the mask here
    }
    const Transform& t = object.GetTransform();
    // The index is unsigned, so it is tested before being lowered: three children give 2, 1, 0,
    // and none gives no pass at all.
    for (std::size_t i = t.ChildCount(); i-- > 0;) {
        Transform& childTransform = *t.GetChild(i);
        SceneObject& child = childTransform.GetObject();
        // Turned away here, before the child's map is computed for nothing.
        if (!child.ActiveSelf()) {
            continue;
        }
        if (Walk(child, map.Child(childTransform), own, canvas, ray, firstOnly, hits) &&
            firstOnly) {
            return true;
        }
    }
    // The object comes after its children, because they are drawn over it.
    if (graphic != nullptr && meets) {
        hits.push_back({&object, graphic, &canvas, local});
        return firstOnly;
    }
    return false;
}

float UiSystem::DragThreshold() const {
    return _pointer->DragThreshold();
}

void UiSystem::SetDragThreshold(float pixels) {
    _pointer->SetDragThreshold(pixels);
}

void UiSystem::RefreshCanvases() {
    // Refreshing does not enable or disable canvases, so the list stays as it is.
    for (const CanvasEntry& entry : _canvases) {
        entry.canvas->Refresh();
    }
}

void UiSystem::UpdateLayout() {
    // Canvases come first, so the grids are rebuilt against refreshed ones.
    RefreshCanvases();
    const std::vector<GridLayout*> layouts = _gridLayouts;  // a rebuild may enable or disable
    for (GridLayout* layout : layouts) {
        // Searches for the pointer before using it, as an earlier rebuild may have removed that
        // layout. A layout added during the pass is not in the copy and waits for the next call.
        if (std::find(_gridLayouts.begin(), _gridLayouts.end(), layout) != _gridLayouts.end() &&
            layout->NeedsRebuild()) {
            layout->Rebuild();
        }
    }
}

std::uint64_t UiSystem::AddCanvas(Canvas* canvas) {
    // Removing first prevents a second entry. A canvas added again gets a new serial and so moves
    // behind others with the same layer and order.
    RemoveCanvas(canvas);
    const std::uint64_t serial = _nextSerial++;
    _canvases.push_back({canvas, serial});
    return serial;
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(_canvases, [canvas](const CanvasEntry& entry) { return entry.canvas == canvas; });
}

void UiSystem::AddGridLayout(GridLayout* layout) {
    // Keeps one entry per layout; adding it again moves it to the end of the rebuild order.
    RemoveGridLayout(layout);
    _gridLayouts.push_back(layout);
}

void UiSystem::RemoveGridLayout(GridLayout* layout) {
    std::erase(_gridLayouts, layout);
}

void UiSystem::HandleInput(const InputEvent& event) {
    _pointer->Handle(event);
}

}  // namespace engine
