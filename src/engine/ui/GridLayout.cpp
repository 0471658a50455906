// Grid layouts: cell counts, start corner and axis, alignment and placing the children.
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Arranges the active children of an object in equal cells. Rebuild collects their rectangles,
// settles how many columns and rows are used, aligns that block inside the padding and places each
// child. Accepted setter calls rebuild at once, as does enabling; NeedsRebuild compares against
// the version and stamp that the last Rebuild recorded. CeilDiv counts the lines needed, 7
// children in 3 columns making 3 rows, and avoids a + b - 1, which would overflow for the INT_MAX
// cell counts used below.
int CeilDiv(int a, int b) {
    return a / b + (a % b > 0 ? 1 : 0);
}

}  // namespace

void GridLayout::DescribeFields(ComponentFields<GridLayout>& fields) {
    fields.Add("cellSize", &GridLayout::_cellSize)
        .Add("spacing", &GridLayout::_spacing)
        .Add("startCorner", &GridLayout::_startCorner)
        .Add("startAxis", &GridLayout::_startAxis)
        .Add("childAlignment", &GridLayout::_childAlignment)
        .Add("constraint", &GridLayout::_constraint)
        .Add("constraintCount", &GridLayout::_constraintCount)
        .Add("paddingLeft", &GridLayout::_paddingLeft)
        .Add("paddingRight", &GridLayout::_paddingRight)
        .Add("paddingTop", &GridLayout::_paddingTop)
        .Add("paddingBottom", &GridLayout::_paddingBottom);
}

GridLayout::~GridLayout() {
    // Still set only if OnDisable has not run since the last enable; the system must not keep a
    // pointer to a freed grid.
    if (_system != nullptr) {
        _system->RemoveGridLayout(this);
    }
}

void GridLayout::SetCellSize(Vec2 size) {
    // The negated comparisons refuse NaN as well. Zero is accepted, and Rebuild copes with cells
    // that take no room.
    if (!(size.x >= 0) || !(size.y >= 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::Warning("grid layout on '" + GetObject().Path() +
                     "': cell size refused (both parts must be finite and >= 0)");
        return;
    }
    _cellSize = size;
    Rebuild();
}

void GridLayout::SetSpacing(Vec2 spacing) {
    // Negative spacing is accepted and makes cells overlap.
    if (!std::isfinite(spacing.x) || !std::isfinite(spacing.y)) {
        Log::Warning("grid layout on '" + GetObject().Path() + "': spacing refused (not finite)");
        return;
    }
    _spacing = spacing;
    Rebuild();
}

void GridLayout::SetStartCorner(GridCorner corner) {
    _startCorner = corner;
    Rebuild();
}

void GridLayout::SetStartAxis(GridAxis axis) {
    _startAxis = axis;
    Rebuild();
}

void GridLayout::SetChildAlignment(GridAlignment alignment) {
    _childAlignment = alignment;
    Rebuild();
}

void GridLayout::SetConstraint(GridConstraint constraint) {
    _constraint = constraint;
    Rebuild();
}

void GridLayout::SetConstraintCount(int count) {
    if (count < 1) {
        Log::Warning("grid layout on '" + GetObject().Path() + "': constraint count " +
                     std::to_string(count) + " refused (must be at least 1)");
        return;
    }
    _constraintCount = count;
    Rebuild();
}

void GridLayout::SetPadding(float left, float right, float top, float bottom) {
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) ||
        !std::isfinite(bottom)) {
        Log::Warning("grid layout on '" + GetObject().Path() + "': padding refused (not finite)");
        return;
    }
    _paddingLeft = left;
    _paddingRight = right;
    _paddingTop = top;
    _paddingBottom = bottom;
    Rebuild();
}

void GridLayout::Rebuild() {
    const LayoutRect* own = LayoutRect::Of(GetObject());
    // Setters called on a disabled grid therefore only store their value, and OnEnable applies it
    // later.
    if (own == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    // The member vector is refilled on each run, which reuses its storage between rebuilds.
    std::vector<LayoutRect*>& children = _placed;
    children.clear();
    const Transform& t = GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        SceneObject& child = t.GetChild(i)->GetObject();
        // An inactive child takes no cell, so the children after it move up.
        if (child.ActiveSelf() && !child.IsDestroyed()) {
            if (LayoutRect* rect = LayoutRect::Of(child)) {
                children.push_back(rect);
            }
        }
    }
    const int count = static_cast<int>(children.size());
    // The rectangles up the tree are read once here, not again for every child.
    const Rect ownParent = own->ParentRect();
    const Vec2 size = own->SizeIn(ownParent);
    const Rect inside = own->LocalRectIn(ownParent);
    const int fixedCount = std::max(1, _constraintCount);  // a file may hold any number

    int cellsX = 1;
    int cellsY = 1;
    if (_constraint == GridConstraint::FixedColumnCount) {
        cellsX = fixedCount;
        if (count > cellsX) {
            cellsY = CeilDiv(count, cellsX);
        }
    } else if (_constraint == GridConstraint::FixedRowCount) {
        cellsY = fixedCount;
        if (count > cellsY) {
            cellsX = CeilDiv(count, cellsY);
        }
    } else {
        // n cells need n * cell + (n - 1) * gap, so one gap is added before dividing: 320 units
        // with cells of 100 and gaps of 10 give 330 / 110 = 3. The extra 0.001 keeps rounding
        // error from losing the last cell.
        const auto fit = [](float available, float cell, float gap) {
            // Cells that do not advance never fill the space; the count is cut down to the number
            // of children below.
            if (cell + gap <= 0) {
                return INT_MAX;
            }
            const float n = std::floor((available + gap + 0.001f) / (cell + gap));
            // At least one cell, even with no room, because the count is a divisor later. The
            // comparison comes before the cast since converting a float beyond int's range is
            // undefined.
            return std::max(1, n < static_cast<float>(INT_MAX) ? static_cast<int>(n) : INT_MAX);
        };
        cellsX = fit(size.x - _paddingLeft - _paddingRight, _cellSize.x, _spacing.x);
        cellsY = fit(size.y - _paddingTop - _paddingBottom, _cellSize.y, _spacing.y);
    }

    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int perMainAxis = 0;
    int actualX = 0;
    int actualY = 0;
    if (_startAxis == GridAxis::Horizontal) {
        // perMainAxis decides where lines wrap, while actualX and actualY count the cells in use,
        // so alignment ignores empty ones: 3 children in 5 fixed columns are aligned as a block 3
        // wide.
        perMainAxis = cellsX;
        actualX = std::clamp(cellsX, 1, std::max(1, count));
        actualY = std::clamp(cellsY, 1, std::max(1, CeilDiv(count, perMainAxis)));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, count));
        // With a vertical axis a fixed column count is an upper limit: 4 children and 3 columns
        // give 2 rows, and filling downward uses only 2 columns.
        actualX = std::clamp(cellsX, 1, std::max(1, CeilDiv(count, perMainAxis)));
    }
    // The working counts stay at least 1 to keep the size below valid; an empty grid reports 0.
    _columns = count > 0 ? actualX : 0;
    _rows = count > 0 ? actualY : 0;

    // Offsets are measured from the top-left corner inside the padding, y growing downward.
    const Vec2 required{actualX * _cellSize.x + (actualX - 1) * _spacing.x,
                        actualY * _cellSize.y + (actualY - 1) * _spacing.y};
    // The remainder picks left, centre or right and the quotient top, middle or bottom: 5 gives 1
    // and 0.5, right and middle.
    const int alignment = std::clamp(static_cast<int>(_childAlignment), 0, 8);
    const float alignX = static_cast<float>(alignment % 3) * 0.5f;
    const float alignY = static_cast<float>(alignment / 3) * 0.5f;
    // Spare room is shared out by the alignment: width 500, paddings of 10 and a block of 320
    // leave 160, so centring starts at 10 + 80 = 90.
    const float startX =
        _paddingLeft + (size.x - (required.x + _paddingLeft + _paddingRight)) * alignX;
    const float startY =
        _paddingTop + (size.y - (required.y + _paddingTop + _paddingBottom)) * alignY;

    for (int i = 0; i < count; ++i) {
        int x = _startAxis == GridAxis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = _startAxis == GridAxis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirroring within the used cells makes the first child start at the opposite edge of the
        // block.
        if (cornerX == 1) {
            x = actualX - 1 - x;
        }
        if (cornerY == 1) {
            y = actualY - 1 - y;
        }
        LayoutRect& child = *children[static_cast<std::size_t>(i)];
        const float left = startX + (_cellSize.x + _spacing.x) * static_cast<float>(x);
        const float top = startY + (_cellSize.y + _spacing.y) * static_cast<float>(y);
        const Vec2 pivot = child.Pivot();
        // Anchored positions grow upward from the top-left anchor, hence the minus signs: top 110,
        // cell height 100 and pivot 0.5 give y = -160.
        const Vec2 anchored{left + _cellSize.x * pivot.x, -top - _cellSize.y * (1 - pivot.y)};
        const Vec2 placed = child.GetTransform().LocalPosition().XY() - child.AnchorPointIn(inside);
        // Only a child that differs is written, so an unchanged grid does not mark its children as
        // moved.
        if (child.AnchorMin() != Vec2{0, 1} || child.AnchorMax() != Vec2{0, 1} ||
            child.SizeDelta() != _cellSize || placed != anchored) {
            child.SetPlacement({0, 1}, {0, 1}, _cellSize, anchored);
        }
    }
    _built = true;
    _builtVersion = GetObject().LayoutVersion();
    // Taken after the loop so that the placements just made do not count as later changes in
    // NeedsRebuild.
    _builtStamp = Transform::LatestStamp();
}

bool GridLayout::NeedsRebuild() const {
    if (!_built || GetObject().LayoutVersion() != _builtVersion) {
        return true;
    }
    const Transform& t = GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        if (t.GetChild(i)->LocalChangedAt() > _builtStamp) {
            return true;  // moved by hand: put back in its cell
        }
    }
    return false;
}

// Works from the settings alone, without a build: 3 rows of 100, gaps of 10 and paddings of 20
// give 360. Zero or negative rows leave just the two paddings.
float GridLayout::HeightOfRows(int rows) const {
    const float cells = static_cast<float>(std::max(rows, 0));
    return _paddingTop + cells * _cellSize.y + std::max(cells - 1, 0.0f) * _spacing.y +
           _paddingBottom;
}

void GridLayout::OnEnable() {
    _system = &UiSystem::Of(Engine::Current());
    _system->AddGridLayout(this);
    Rebuild();
}

void GridLayout::OnDisable() {
    // Children may change while the grid is off, so the recorded version and stamp no longer
    // count.
    _built = false;
    if (_system != nullptr) {
        _system->RemoveGridLayout(this);
        // Cleared so the destructor does not remove the grid a second time.
        _system = nullptr;
    }
}

MB_REGISTER_COMPONENT(GridLayout, &GridLayout::DescribeFields);

}  // namespace engine
