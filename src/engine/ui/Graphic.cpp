// Graphics: their rectangle, canvas and part in pointer raycasts.
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

LayoutRect* Graphic::Rect() const {
    return LayoutRect::Of(GetObject());
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::Of(GetObject());
}

bool Graphic::TakesPointer() const {
    return _raycastTarget && IsActiveAndEnabled() && !IsDestroyed();
}

void Graphic::Awake() {
    if (Rect() == nullptr) {
        GetObject().AddComponent<LayoutRect>();
    }
}

}  // namespace engine
