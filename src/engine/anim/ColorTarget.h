// What an animation clip's colour and alpha curves drive: a component that shows a colour
// (UI images and texts implement it).
#pragma once

#include "engine/core/Math.h"

namespace engine {

class ColorTarget {
  public:
    virtual ~ColorTarget() = default;

    /// The colour as shown, each channel 0..1.
    [[nodiscard]] virtual Color GetColor() const = 0;
    /// Replaces the colour; channels outside 0..1 are the implementer's to clamp.
    virtual void SetColor(Color color) = 0;
};

}  // namespace engine
