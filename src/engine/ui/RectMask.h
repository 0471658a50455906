// Clips the object's subtree to its rectangle: nothing outside it is drawn or takes the
// pointer (a scroll view's viewport uses one).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class RectMask : public Component {
  public:
    /// True when the ray meets the object's rectangle (false without a rectangle).
    [[nodiscard]] bool Passes(const UiRay& ray) const;
};

}  // namespace engine
