// Box trigger areas: size checks and world placement as an oriented box.
#include "engine/physics/BoxArea.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

// Turns a local width and height into an oriented box in world space. Both the constructor and
// SetSize check the size, but they differ on bad input: the constructor repairs each part, while
// SetSize keeps the old size. PlaceShape can therefore rely on finite, non-negative parts.
bool ValidSize(Vec2 size) {
    return size.x >= 0 && size.y >= 0 && std::isfinite(size.x) && std::isfinite(size.y);
}

std::string SizeText(Vec2 size) {
    return "(" + std::to_string(size.x) + ", " + std::to_string(size.y) + ")";
}

}  // namespace

BoxArea::BoxArea(Vec2 size, Vec2 offset) {
    SetOffset(offset);
    if (!ValidSize(size)) {
        Log::Warning("box area created with size " + SizeText(size) + "; negative parts use 0");
        // Finiteness is tested first because std::max(NaN, 0) would return NaN. Size (3, -1)
        // becomes (3, 0).
        size = {std::isfinite(size.x) ? std::max(size.x, 0.0f) : 0.0f,
                std::isfinite(size.y) ? std::max(size.y, 0.0f) : 0.0f};
    }
    _size = size;
}

void BoxArea::SetSize(Vec2 size) {
    if (!ValidSize(size)) {
        Log::Warning("box area on '" + GetObject().Path() + "': size " + SizeText(size) +
                     " refused (both parts must be finite and >= 0)");
        return;
    }
    _size = size;
    TouchShape();
}

WorldShape BoxArea::PlaceShape(Vec2 centre, Vec3 lossyScale, Vec2 axisX) const {
    // Absolute values keep a mirrored object from getting negative extents: size (2, 1) under
    // scale (-3, 4) gives half extents (3, 2).
    const Vec2 half{_size.x * std::abs(lossyScale.x) * 0.5f,
                    _size.y * std::abs(lossyScale.y) * 0.5f};
    return WorldShape::Box(centre, half, axisX);
}

MB_REGISTER_COMPONENT(BoxArea, [](ComponentFields<BoxArea>& f) {
    f.Add("size", &BoxArea::SetSize)
        .Add("offset", static_cast<void (BoxArea::*)(Vec2)>(&TriggerArea::SetOffset))
        .Add("isTrigger", static_cast<void (BoxArea::*)(bool)>(&TriggerArea::SetIsTrigger));
});

}  // namespace engine
