// The world map's scroll view: the engine's scroll view with five callbacks its owner binds
// (drag start, drag, drag end, wheel, and every change of the scroll position).
#pragma once

#include <cstdint>

#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "engine/ui/ScrollView.h"

namespace CustomUI {

class CustomScrollRect : public engine::ScrollView {
  public:
    /// Each runs after the scroll view's own handling of its event; empty until bound.
    engine::Action<> Del_OnDragStarted;
    engine::Action<> Del_OnDrag;
    engine::Action<> Del_OnDragEnd;
    engine::Action<> Del_OnScroll;
    /// Told the scroll view's normalized position on every change.
    engine::Action<engine::Vec2> Del_OnChanged;

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnScroll(engine::PointerEventData& data) override;

  protected:
    void Awake() override;

  private:
};

}  // namespace CustomUI
