// Arranges the object's active children with rectangles in a grid of equal cells, in child
// order: along rows first (horizontal) or down columns first (vertical), from a start corner,
// with the column or row count fixed or as many as fit. Each child gets the cell size and is
// anchored to the grid's top-left corner.
//
// The layout is rebuilt at once on Rebuild() or a change of settings, and in the UI's layout pass
// (after the updates and frame tasks) when something it reads may have changed since: the
// object's layout version (its rectangle; children added, removed, reordered, activated or
// destroyed; a child's components or rectangle) or a child's transform. Code that has just
// added children and needs their places calls Rebuild() first.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class ComponentFields;
class LayoutRect;
class UiSystem;

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
/// Where a grid smaller than the rectangle sits in it.
enum class GridAlignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class GridLayout : public Component {
  public:
    /// The fields scene files may set: "cellSize", "spacing", "startCorner", "startAxis",
    /// "childAlignment", "constraint", "constraintCount", "paddingLeft", "paddingRight",
    /// "paddingTop", "paddingBottom".
    static void DescribeFields(ComponentFields<GridLayout>& fields);

    GridLayout() = default;
    ~GridLayout() override;

    /// Canvas units (default 100 x 100); both parts must be >= 0.
    [[nodiscard]] Vec2 CellSize() const { return _cellSize; }
    void SetCellSize(Vec2 size);
    /// Gap between cells, canvas units (default 0).
    [[nodiscard]] Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 spacing);
    [[nodiscard]] GridCorner StartCorner() const { return _startCorner; }
    void SetStartCorner(GridCorner corner);
    /// Horizontal fills a row before the next; Vertical fills a column before the next.
    [[nodiscard]] GridAxis StartAxis() const { return _startAxis; }
    void SetStartAxis(GridAxis axis);
    [[nodiscard]] GridAlignment ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(GridAlignment alignment);
    [[nodiscard]] GridConstraint Constraint() const { return _constraint; }
    void SetConstraint(GridConstraint constraint);
    /// The fixed column or row count (default 2); must be at least 1.
    [[nodiscard]] int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count);
    /// Space kept free inside the rectangle's edges, canvas units.
    void SetPadding(float left, float right, float top, float bottom);

    /// Canvas units `rows` rows of cells take from the top padding to the bottom one (the
    /// height a list of that many rows needs).
    [[nodiscard]] float HeightOfRows(int rows) const;

    /// Columns and rows the current children fill.
    [[nodiscard]] int ColumnCount() const { return _columns; }
    [[nodiscard]] int RowCount() const { return _rows; }

    /// Places the children now.
    void Rebuild();
    /// True when something the layout reads may have changed since it was last built.
    [[nodiscard]] bool NeedsRebuild() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Vec2 _cellSize{100, 100};
    Vec2 _spacing{0, 0};
    GridCorner _startCorner = GridCorner::UpperLeft;
    GridAxis _startAxis = GridAxis::Horizontal;
    GridAlignment _childAlignment = GridAlignment::UpperLeft;
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
    float _paddingLeft = 0;
    float _paddingRight = 0;
    float _paddingTop = 0;
    float _paddingBottom = 0;
    int _columns = 0;
    int _rows = 0;
    UiSystem* _system = nullptr;       // set while enabled; the system outlives its layouts
    std::vector<LayoutRect*> _placed;  // Rebuild's list of children, kept to reuse its memory
    bool _built = false;               // the two below describe the last full rebuild
    std::uint32_t _builtVersion = 0;   // the object's layout version after it
    std::uint64_t _builtStamp = 0;     // the newest transform stamp after it
};

}  // namespace engine
