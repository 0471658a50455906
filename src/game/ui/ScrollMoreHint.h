// A sign that a list goes on below its view: the hint object is shown while the list's content
// is taller than its view and not yet scrolled to its end.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class ScrollView;
class SceneObject;
template <class T>
class ComponentFields;
}  // namespace engine

class ScrollMoreHint : public engine::Component {
  public:
    /// The list watched and the sign shown (set in the template).
    engine::ScrollView* scroll = nullptr;
    engine::SceneObject* hint = nullptr;

    /// True while there is more of the list below its view.
    [[nodiscard]] bool MoreBelow() const;

    static void DescribeFields(engine::ComponentFields<ScrollMoreHint>& fields);

  protected:
    void Update() override;
};
