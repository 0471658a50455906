// The base of everything drawn on a canvas (images, texts) and of invisible hit areas: colour,
// whether it takes pointer input, and its rectangle and canvas.
#pragma once

#include "engine/anim/ColorTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class Canvas;
class LayoutRect;

/// Colour curves of animation clips drive a graphic's colour (ColorTarget).
class Graphic : public Component, public ColorTarget {
  public:
    /// Colour with alpha, multiplied into what is drawn (default opaque white).
    [[nodiscard]] Color GetColor() const override { return _color; }
    void SetColor(Color color) override { _color = color; }
    /// Whether the pointer can hit this graphic (default true). A hit graphic catches the
    /// event for its object even when nothing there handles it, so it blocks what lies below.
    [[nodiscard]] bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    /// False for graphics that only catch the pointer and draw nothing.
    [[nodiscard]] virtual bool DrawsContent() const { return true; }

    /// The object's rectangle; added when the graphic is first active if it was missing.
    [[nodiscard]] LayoutRect* Rect() const;
    /// The nearest enabled canvas on the object or above it, or nullptr.
    [[nodiscard]] Canvas* GetCanvas() const;
    /// True when the graphic takes part in UI raycasts now (enabled, active, a raycast target).
    [[nodiscard]] bool TakesPointer() const;

  protected:
    Graphic() = default;
    void Awake() override;

    /// Declares "color" and "raycastTarget" for a derived type.
    template <class T>
    static void DescribeGraphicFields(ComponentFields<T>& fields) {
        fields.template Add<Color>("color", &Graphic::_color)
            .template Add<bool>("raycastTarget", &Graphic::_raycastTarget);
    }

  private:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

}  // namespace engine
