// An invisible graphic that only takes the pointer over the object's rectangle (the hit area
// of a tank holder, a full-screen block layer).
#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

class HitArea : public Graphic {
  public:
    /// The fields scene files may set: "raycastTarget" (and "color", which is not drawn).
    static void DescribeFields(ComponentFields<HitArea>& fields);

    [[nodiscard]] bool DrawsContent() const override { return false; }
};

}  // namespace engine
