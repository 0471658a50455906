// Rectangle clipping of UI subtrees for raycasts.
#include "engine/ui/RectMask.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

// An object without a layout rectangle passes no ray, and a ray that RayToLocal cannot map is
// refused before the local point is tested.
bool RectMask::Passes(const UiRay& ray) const {
    const LayoutRect* rect = LayoutRect::Of(GetObject());
    Vec2 local;
    return rect != nullptr && RayToLocal(GetTransform(), ray, local) &&
           rect->LocalRect().Contains(local);
}

MB_REGISTER_COMPONENT(RectMask);

}  // namespace engine
