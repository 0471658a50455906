// A button: a click on its object (press and release on it, no drag taken elsewhere) raises
// onClick while it is interactable.
#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
  public:
    /// The fields scene files may set: "interactable".
    static void DescribeFields(ComponentFields<Button>& fields);

    /// Raised on each accepted click.
    Signal<> onClick;

    /// Clicks the button as the pointer would (ignored while not interactable).
    void Press();

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
