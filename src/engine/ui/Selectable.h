// The base of controls the player operates (buttons, sliders, toggles): whether they accept
// input now, and whether the pointer holds them pressed (for the pressed look). A control takes
// the presses on its object, so a press on a button inside a scrolling list belongs to the button
// until the list takes it over as a drag.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    /// Default true. A control that is not interactable still catches the pointer events that
    /// reach it, but does nothing with them.
    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// Interactable, enabled and on an active object.
    [[nodiscard]] bool IsInteractable() const {
        return _interactable && IsActiveAndEnabled() && !IsDestroyed();
    }
    /// True from a press on the control until its release.
    [[nodiscard]] bool IsPressed() const { return _pressed && IsInteractable(); }

    void OnPointerDown(PointerEventData&) override { _pressed = true; }
    void OnPointerUp(PointerEventData&) override { _pressed = false; }

  protected:
    Selectable() = default;
    /// A release that never comes (the object went inactive) must not leave it pressed.
    void OnDisable() override { _pressed = false; }

    /// Declares "interactable" for a derived type.
    template <class T>
    static void DescribeSelectableFields(ComponentFields<T>& fields) {
        fields.template Add<bool>("interactable", &Selectable::_interactable);
    }

  private:
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace engine
