// A scroll view: content moved inside a viewport by dragging and the wheel, with inertia and
// elastic or clamped limits.
//
// Design. Positions are the content's anchored position (canvas units). Bounds are taken in the
// viewport's local space: the view bounds are the viewport's rectangle (the scroll view's own
// when no viewport is set), the content bounds the box around the content's corners; content
// smaller than the view counts as view-sized, placed by its pivot. The offset is how far the
// content must move to cover the view on an axis (0 inside the limits).
//
// A drag moves the content by the pointer's movement since the press, measured in the
// content's parent space,
// so a view whose content is its viewport (the list moves the viewport itself) follows the
// pointer one to one. Past a limit, Elastic lets the content go only part of the way (rubber
// band: the farther out, the less it follows), Clamped stops it at the limit, Unrestricted lets
// it go.
//
// Each frame (the component's update, on unscaled time so a paused game still scrolls): while
// not dragging, an Elastic view outside its limits springs back (a critically damped spring
// of about `elasticity` seconds, ending exactly on the limit), otherwise inertia carries the
// content on, slowing by `decelerationRate` per second until the speed is under one unit per
// second, when it stops. While dragging, the velocity follows the frame's movement. When the
// content moved, or the view or content bounds changed, onValueChanged is raised once with the
// normalized position ((0, 0) bottom-left, (1, 1) top-right of the scroll range).
//
// With input off the view ignores drags and the wheel (they go to what lies behind it, as for
// a disabled component); an ongoing drag ends without an end-drag event and without inertia.
// A fling already in flight and the elastic return go on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

template <class T>
class ComponentFields;

enum class ScrollMovement { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollView : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
  public:
    /// The fields scene files may set: "content", "viewport" (objects with layout rectangles),
    /// "horizontal", "vertical", "movementType", "elasticity", "inertia", "decelerationRate",
    /// "scrollSensitivity", "inputEnabled".
    static void DescribeFields(ComponentFields<ScrollView>& fields);

    /// Raised with the normalized position when the content moved during a frame.
    Signal<Vec2> onValueChanged;
    /// Raised after the view's own handling of each drag stage and wheel event.
    Signal<> onBeginDrag;
    Signal<> onDrag;
    Signal<> onEndDrag;
    Signal<> onScroll;

    [[nodiscard]] LayoutRect* Content() const { return _content; }
    void SetContent(LayoutRect* content);
    /// The viewport (nullptr: the scroll view's own rectangle).
    [[nodiscard]] LayoutRect* Viewport() const { return _viewport; }
    void SetViewport(LayoutRect* viewport);
    /// The rectangle used as the view.
    [[nodiscard]] LayoutRect* ViewRect() const;

    [[nodiscard]] bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    [[nodiscard]] bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    [[nodiscard]] ScrollMovement MovementType() const { return _movementType; }
    void SetMovementType(ScrollMovement type) { _movementType = type; }
    /// Seconds the elastic spring-back takes, roughly (default 0.1).
    [[nodiscard]] float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds);
    [[nodiscard]] bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    /// Share of the speed kept after one second (default 0.135), 0..1.
    [[nodiscard]] float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate);
    /// Canvas units per wheel step (default 1).
    [[nodiscard]] float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float sensitivity);

    /// Whether drags and the wheel move the view (default true).
    [[nodiscard]] bool InputEnabled() const { return _inputEnabled; }
    void SetInputEnabled(bool enabled);
    [[nodiscard]] bool AcceptsPointerEvents() const override { return _inputEnabled; }

    /// Canvas units per second.
    [[nodiscard]] Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 velocity) { _velocity = velocity; }
    /// Ends the inertia (the velocity becomes 0).
    void StopMovement() { _velocity = {}; }
    [[nodiscard]] bool IsDragging() const { return _dragging; }

    /// (0, 0) with the content's bottom-left at the view's, (1, 1) with its top-right at the
    /// view's; an axis whose content fits the view gives 0 or 1.
    [[nodiscard]] Vec2 NormalizedPosition() const;
    /// Moves the content to a normalized position (the inertia on each moved axis stops).
    void SetNormalizedPosition(Vec2 position);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    struct Bounds {
        Vec2 min;
        Vec2 max;
        [[nodiscard]] Vec2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };

    [[nodiscard]] Bounds ViewBounds() const;
    [[nodiscard]] Bounds ContentBounds() const;
    /// How far the content must move, in view space, after moving it by `delta` (view space).
    [[nodiscard]] Vec2 CalculateOffset(Vec2 delta) const;
    /// A view-space vector in the content's parent space.
    [[nodiscard]] Vec2 ViewToContentParent(Vec2 viewVector) const;
    /// A content-parent-space vector in view space.
    [[nodiscard]] Vec2 ContentParentToView(Vec2 parentVector) const;
    /// The pointer in the content's parent space; false when it cannot be found.
    [[nodiscard]] bool PointerInContentParent(Vec2 screen, Vec2& out) const;
    void SetContentPosition(Vec2 position);
    [[nodiscard]] bool Ready() const { return _content != nullptr; }

    LayoutRect* _content = nullptr;
    LayoutRect* _viewport = nullptr;
    bool _horizontal = true;
    bool _vertical = true;
    ScrollMovement _movementType = ScrollMovement::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1.0f;
    bool _inputEnabled = true;

    Vec2 _velocity;
    bool _dragging = false;
    bool _scrolling = false;
    Vec2 _pointerStart;
    Vec2 _contentStart;
    bool _hasPrevious = false;
    Vec2 _previousPosition;
    Bounds _previousView;
    Bounds _previousContent;
};

}  // namespace engine
