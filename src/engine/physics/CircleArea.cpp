// Circle trigger areas: radius checks and world placement.
#include "engine/physics/CircleArea.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Turns a local radius into a world circle. The constructor replaces a negative or NaN radius by
// 0, whereas SetRadius keeps the old value on bad input. PlaceShape applies the scale each time a
// world shape is made, so the stored radius stays local.
CircleArea::CircleArea(float radius, Vec2 offset) {
    SetOffset(offset);
    if (!(radius >= 0)) {
        Log::Warning("circle area created with radius " + std::to_string(radius) + "; using 0");
        radius = 0;
    }
    _radius = radius;
}

void CircleArea::SetRadius(float radius) {
    // The negated comparison also catches NaN, for which radius < 0 would be false.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Log::Warning("circle area on '" + GetObject().Path() + "': radius " +
                     std::to_string(radius) + " refused (must be finite and >= 0)");
        return;
    }
    _radius = radius;
    TouchShape();
}

WorldShape CircleArea::PlaceShape(Vec2 centre, Vec3 lossyScale, Vec2 /*axisX*/) const {
    // A circle has one radius, so uneven scale takes the larger axis: radius 0.5 under scale (2,
    // -3) becomes 1.5.
    const float scale = std::max(std::abs(lossyScale.x), std::abs(lossyScale.y));
    return WorldShape::Circle(centre, _radius * scale);
}

MB_REGISTER_COMPONENT(CircleArea, [](ComponentFields<CircleArea>& f) {
    f.Add("radius", &CircleArea::SetRadius)
        .Add("offset", static_cast<void (CircleArea::*)(Vec2)>(&TriggerArea::SetOffset))
        .Add("isTrigger", static_cast<void (CircleArea::*)(bool)>(&TriggerArea::SetIsTrigger));
});

}  // namespace engine
