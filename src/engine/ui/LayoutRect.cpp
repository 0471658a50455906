// Placement rectangles: sizes from anchors, anchored positions and keeping children anchored.
#include "engine/ui/LayoutRect.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

// Derives a rectangle from its anchors, pivot, size delta and parent rectangle, and carries
// changes down to the child rectangles. Nothing derived is stored: sizes and anchored positions
// are worked out on each call from the four shape fields, the transform's local position and the
// parent chain. The shape setters therefore record the old rectangle first, change the fields, set
// the position and then let RectChanged pass the old and new rectangles to the children. The
// setters refuse values that are not finite before anything is changed.
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

std::string Text(Vec2 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

}  // namespace

// Binds the fields directly, so values set this way skip the setters' finite checks and do not
// move any children.
void LayoutRect::DescribeFields(ComponentFields<LayoutRect>& fields) {
    fields.Add("anchorMin", &LayoutRect::_anchorMin)
        .Add("anchorMax", &LayoutRect::_anchorMax)
        .Add("pivot", &LayoutRect::_pivot)
        .Add("sizeDelta", &LayoutRect::_sizeDelta);
}

LayoutRect* LayoutRect::Of(const SceneObject& object) {
    return object.GetComponent<LayoutRect>();
}

template <class Change>
void LayoutRect::ChangeShape(Change change) {
    // Both values must be read before change() runs, because they are computed from the fields it
    // alters. Reading the anchored position afterwards would measure the old local position
    // against the new anchor point.
    const Rect before = LocalRect();
    const Vec2 anchored = AnchoredPosition();
    change();
    NoteChange();
    SetAnchoredPosition(anchored);
    // Shifting both anchors together leaves size and pivot as they were, so the children have
    // nothing to follow.
    if (LocalRect() != before) {
        RectChanged(before);
    }
}

void LayoutRect::SetAnchorMin(Vec2 anchorMin) {
    SetAnchors(anchorMin, _anchorMax);
}

void LayoutRect::SetAnchorMax(Vec2 anchorMax) {
    SetAnchors(_anchorMin, anchorMax);
}

void LayoutRect::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    if (!Finite(anchorMin) || !Finite(anchorMax)) {
        Log::Warning("layout rect on '" + GetObject().Path() + "': anchors " + Text(anchorMin) +
                     " " + Text(anchorMax) + " refused (not finite)");
        return;
    }
    ChangeShape([&] {
        _anchorMin = anchorMin;
        _anchorMax = anchorMax;
    });
}

void LayoutRect::SetPivot(Vec2 pivot) {
    if (!Finite(pivot)) {
        Log::Warning("layout rect on '" + GetObject().Path() + "': pivot " + Text(pivot) +
                     " refused (not finite)");
        return;
    }
    ChangeShape([&] { _pivot = pivot; });
}

void LayoutRect::SetSizeDelta(Vec2 sizeDelta) {
    if (!Finite(sizeDelta)) {
        Log::Warning("layout rect on '" + GetObject().Path() + "': size delta " + Text(sizeDelta) +
                     " refused (not finite)");
        return;
    }
    ChangeShape([&] { _sizeDelta = sizeDelta; });
}

void LayoutRect::SetPlacement(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta,
                              Vec2 anchoredPosition) {
    if (!Finite(anchorMin) || !Finite(anchorMax) || !Finite(sizeDelta) ||
        !Finite(anchoredPosition)) {
        Log::Warning("layout rect on '" + GetObject().Path() + "': placement refused (not finite)");
        return;
    }
    // Unlike ChangeShape, this does not keep the old anchored position, as the caller gives a new
    // one. Setting everything together also means the children are adjusted at most once.
    const Rect before = LocalRect();
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _sizeDelta = sizeDelta;
    NoteChange();
    SetAnchoredPosition(anchoredPosition);
    if (LocalRect() != before) {
        RectChanged(before);
    }
}

Vec2 LayoutRect::Size() const {
    return SizeIn(ParentRect());
}

void LayoutRect::SetSize(Vec2 size) {
    if (!Finite(size) || size.x < 0 || size.y < 0) {
        Log::Warning("layout rect on '" + GetObject().Path() + "': size " + Text(size) +
                     " refused (must be finite and >= 0)");
        return;
    }
    // Solves SizeIn for the size delta: in a parent 200 wide with anchors 0 and 1, a width of 150
    // needs a delta of 150 - 200 = -50.
    const Vec2 fromAnchors = Mul(ParentRect().Size(), _anchorMax - _anchorMin);
    SetSizeDelta(size - fromAnchors);
}

Vec2 LayoutRect::AnchoredPosition() const {
    return GetTransform().LocalPosition().XY() - AnchorPointIn(ParentRect());
}

void LayoutRect::SetAnchoredPosition(Vec2 position) {
    if (!Finite(position)) {
        Log::Warning("layout rect on '" + GetObject().Path() + "': anchored position " +
                     Text(position) + " refused (not finite)");
        return;
    }
    const Vec2 local = AnchorPointIn(ParentRect()) + position;
    const Vec3 old = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({local.x, local.y, old.z});
}

Rect LayoutRect::LocalRect() const {
    return LocalRectIn(ParentRect());
}

Rect LayoutRect::LocalRectIn(const Rect& parent) const {
    const Vec2 size = SizeIn(parent);
    // The pivot lies at the local origin, so a 100 x 50 rectangle with pivot (0.5, 0) runs from
    // (-50, 0) to (50, 50).
    const Vec2 min = Mul(_pivot, size) * -1.0f;
    return {min, min + size};
}

Rect LayoutRect::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    if (parent == nullptr) {
        return {};
    }
    // Climbs recursively through LocalRect until an ancestor has no parent or no rectangle, so the
    // cost grows with the depth of nested rectangles.
    const LayoutRect* rect = Of(parent->GetObject());
    return rect != nullptr ? rect->LocalRect() : Rect{};
}

std::array<Vec3, 4> LayoutRect::WorldCorners() const {
    const Rect r = LocalRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.min.x, r.min.y, 0}), t.TransformPoint({r.min.x, r.max.y, 0}),
            t.TransformPoint({r.max.x, r.max.y, 0}), t.TransformPoint({r.max.x, r.min.y, 0})};
}

Vec3 LayoutRect::WorldCentre() const {
    const Vec2 centre = LocalRect().Centre();
    return GetTransform().TransformPoint({centre.x, centre.y, 0});
}

Vec2 LayoutRect::SizeIn(const Rect& parent) const {
    return Mul(parent.Size(), _anchorMax - _anchorMin) + _sizeDelta;
}

Vec2 LayoutRect::AnchorPointIn(const Rect& parent) const {
    // With anchors 0 and 1 and pivot 0.25 in x, the anchor is 0.25; in a parent from -100 to 100
    // that is the point -50.
    const Vec2 anchor = _anchorMin + Mul(_anchorMax - _anchorMin, _pivot);
    return parent.min + Mul(parent.Size(), anchor);
}

void LayoutRect::NoteChange() {
    GetObject().NoteLayoutChange();
    GetObject().NoteLayoutChangeOnParent();
}

// Call it only after the new shape is in place, since the new rectangle is read here. Children
// without a LayoutRect are skipped, and so is everything below them.
void LayoutRect::RectChanged(const Rect& before) {
    const Rect after = LocalRect();
    const Transform& t = GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        if (LayoutRect* child = Of(t.GetChild(i)->GetObject())) {
            child->ParentRectChanged(before, after);
        }
    }
}

// The parent already has its new shape, so the old anchored position can only be found through
// `before`. For a child anchored to the right edge at x = 80, a parent growing from -100..100 to
// -150..150 gives 80 - 100 = -20, then 150 - 20 = 130.
void LayoutRect::ParentRectChanged(const Rect& before, const Rect& after) {
    const Vec3 local = GetTransform().LocalPosition();
    const Vec2 anchored = local.XY() - AnchorPointIn(before);
    const Vec2 sizeBefore = SizeIn(before);
    const Vec2 moved = AnchorPointIn(after) + anchored;
    NoteChange();
    GetTransform().SetLocalPosition({moved.x, moved.y, local.z});
    // The pivot has not changed here, so the own rectangle differs only if its size does; a child
    // of fixed size ends the cascade.
    if (SizeIn(after) != sizeBefore) {
        const Vec2 min = Mul(_pivot, sizeBefore) * -1.0f;
        RectChanged({min, min + sizeBefore});
    }
}

MB_REGISTER_COMPONENT(LayoutRect, &LayoutRect::DescribeFields);

}  // namespace engine
