// The base of controls the player operates (buttons, sliders, toggles): whether they accept
// input now.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class Selectable : public Component {
  public:
    /// Default true. A control that is not interactable still catches the pointer events that
    /// reach it, but does nothing with them.
    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// Interactable, enabled and on an active object.
    [[nodiscard]] bool IsInteractable() const {
        return _interactable && IsActiveAndEnabled() && !IsDestroyed();
    }

  protected:
    Selectable() = default;

    /// Declares "interactable" for a derived type.
    template <class T>
    static void DescribeSelectableFields(ComponentFields<T>& fields) {
        fields.template Add<bool>("interactable", &Selectable::_interactable);
    }

  private:
    bool _interactable = true;
};

}  // namespace engine
