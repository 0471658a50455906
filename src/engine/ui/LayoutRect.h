// The placement rectangle of a UI object: size, pivot and anchors in its parent's rectangle.
//
// The object's transform stays the one truth for position: its local position is where the
// pivot lies in the parent's local space (whose origin is the parent's pivot). Anchors are
// fractions of the parent's rectangle; with anchorMin == anchorMax the object has a fixed size
// (sizeDelta), otherwise it stretches with the parent (size = parent size x (anchorMax -
// anchorMin) + sizeDelta). The anchored position is the pivot's offset from the anchor point
// (the point between the anchors chosen by the pivot); it is derived from the local position.
// When a rectangle changes (size, anchors, pivot), every child rectangle keeps its anchored
// position, so children anchored to an edge follow that edge. An object without a parent
// rectangle is placed in a zero-size rectangle at its parent's origin.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class ComponentFields;

/// An axis-aligned rectangle in some local space.
struct Rect {
    Vec2 min;
    Vec2 max;

    [[nodiscard]] Vec2 Size() const { return max - min; }
    [[nodiscard]] Vec2 Centre() const { return (min + max) * 0.5f; }
    /// Half-open on the far edges, so neighbouring rectangles never both contain a point.
    [[nodiscard]] bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
    bool operator==(const Rect&) const = default;
};

class LayoutRect : public Component {
  public:
    LayoutRect() = default;

    /// The fields scene files may set: "anchorMin", "anchorMax", "pivot", "sizeDelta".
    static void DescribeFields(ComponentFields<LayoutRect>& fields);

    /// The rectangle of `object` (nullptr when it has none).
    [[nodiscard]] static LayoutRect* Of(const SceneObject& object);

    [[nodiscard]] Vec2 AnchorMin() const { return _anchorMin; }
    [[nodiscard]] Vec2 AnchorMax() const { return _anchorMax; }
    /// 0..1 across the own rectangle from its bottom-left corner; (0.5, 0.5) is the centre.
    [[nodiscard]] Vec2 Pivot() const { return _pivot; }
    /// The size beyond what the anchors give (the full size when the anchors meet), canvas units.
    [[nodiscard]] Vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 anchorMin);
    void SetAnchorMax(Vec2 anchorMax);
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
    void SetPivot(Vec2 pivot);
    void SetSizeDelta(Vec2 sizeDelta);
    /// Anchors, size delta and anchored position in one change (layout groups use this).
    void SetPlacement(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchoredPosition);

    /// Width and height in own local units.
    [[nodiscard]] Vec2 Size() const;
    /// Sets the size under the current anchors (changes sizeDelta). Negative or non-finite
    /// sizes are refused (logged).
    void SetSize(Vec2 size);

    /// The pivot's offset from the anchor point, in the parent's local units.
    [[nodiscard]] Vec2 AnchoredPosition() const;
    /// Moves the object (its local x and y); the local z stays.
    void SetAnchoredPosition(Vec2 position);

    /// The rectangle in own local space (origin at the pivot).
    [[nodiscard]] Rect LocalRect() const;
    /// The parent's rectangle in the parent's local space (zero size at its origin when the
    /// parent has no rectangle).
    [[nodiscard]] Rect ParentRect() const;
    /// The corners in world space: bottom-left, top-left, top-right, bottom-right.
    [[nodiscard]] std::array<Vec3, 4> WorldCorners() const;
    /// The centre of the rectangle in world space.
    [[nodiscard]] Vec3 WorldCentre() const;

    /// The own rectangle (own local space) for a given parent rectangle.
    [[nodiscard]] Rect LocalRectIn(const Rect& parent) const;
    /// The own rectangle's size for a given parent rectangle.
    [[nodiscard]] Vec2 SizeIn(const Rect& parent) const;
    /// The anchor point for a given parent rectangle, in the parent's local space.
    [[nodiscard]] Vec2 AnchorPointIn(const Rect& parent) const;

  private:
    friend class Canvas;  // sets its first size without moving the children

    /// Tells layouts reading this rectangle (on this object or its parent) that it changed.
    void NoteChange();
    /// Runs after the own rectangle changed from `before`: children keep their anchored
    /// positions.
    void RectChanged(const Rect& before);
    /// The parent's rectangle changed from `before` to `after`.
    void ParentRectChanged(const Rect& before, const Rect& after);
    /// Applies a change of own anchors, pivot or size delta, keeping the anchored position.
    template <class Change>
    void ChangeShape(Change change);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};
};

}  // namespace engine
