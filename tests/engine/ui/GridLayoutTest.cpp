// Grid layouts: cells placed in child order by start axis, corner, constraint and alignment.
#include <gtest/gtest.h>

#include "engine/ui/GridLayout.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::test {
namespace {

constexpr float kCell = 144;
constexpr float kGap = 10;

class GridLayoutTest : public UiTest {
  protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas("MainCanvas");
        // Exactly 3 columns x 5 rows of cells fit.
        gridRect = MakeRect("TankGrid", &canvas->GetObject(),
                            {3 * kCell + 2 * kGap, 5 * kCell + 4 * kGap});
        grid = gridRect->GetObject().AddComponent<GridLayout>();
        grid->SetCellSize({kCell, kCell});
        grid->SetSpacing({kGap, kGap});
    }

    /// Children made in the order the tank grid makes its cells: column by column.
    std::vector<LayoutRect*> MakeCells(int count) {
        std::vector<LayoutRect*> cells;
        for (int i = 0; i < count; ++i) {
            cells.push_back(MakeRect("TankBlock_" + std::to_string(i), &grid->GetObject(), {1, 1}));
        }
        return cells;
    }

    /// The centre of the cell at (column, row) from the top-left, in the grid's local space.
    Vec2 CellCentre(int column, int row) const {
        const Rect r = gridRect->LocalRect();
        return {r.min.x + column * (kCell + kGap) + kCell / 2,
                r.max.y - row * (kCell + kGap) - kCell / 2};
    }

    static Vec2 Centre(const LayoutRect* cell) {
        return cell->GetTransform().LocalPosition().XY() + cell->LocalRect().Centre();
    }

    LayoutRect* gridRect = nullptr;
    GridLayout* grid = nullptr;
};

TEST_F(GridLayoutTest, FillingVerticallyFirstPlacesColumnMajorChildrenColumnByColumn) {
    grid->SetStartAxis(GridAxis::Vertical);
    grid->SetConstraint(GridConstraint::FixedRowCount);
    grid->SetConstraintCount(5);
    const std::vector<LayoutRect*> cells = MakeCells(15);
    grid->Rebuild();

    EXPECT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(grid->RowCount(), 5);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 5; ++r) {
            const LayoutRect* cell = cells[static_cast<std::size_t>(5 * c + r)];
            SCOPED_TRACE(cell->GetObject().Name());
            EXPECT_EQ(Centre(cell), CellCentre(c, r));
            EXPECT_EQ(cell->Size(), (Vec2{kCell, kCell}));
        }
    }
}

TEST_F(GridLayoutTest, StartAxisCornerAndConstraintChooseEachChildsCell) {
    struct Case {
        const char* what;
        GridAxis axis;
        GridCorner corner;
        GridConstraint constraint;
        int count;
        int child;  // which child to look at
        int column, row;
    };
    const Case cases[] = {
        {"rows first, 3 columns", GridAxis::Horizontal, GridCorner::UpperLeft,
         GridConstraint::FixedColumnCount, 3, 4, 1, 1},
        {"rows first, as many as fit", GridAxis::Horizontal, GridCorner::UpperLeft,
         GridConstraint::Flexible, 0, 7, 1, 2},
        {"columns first, as many as fit", GridAxis::Vertical, GridCorner::UpperLeft,
         GridConstraint::Flexible, 0, 7, 1, 2},
        {"from the lower right", GridAxis::Horizontal, GridCorner::LowerRight,
         GridConstraint::FixedColumnCount, 3, 0, 2, 4},
        {"from the upper right", GridAxis::Horizontal, GridCorner::UpperRight,
         GridConstraint::FixedColumnCount, 3, 1, 1, 0},
    };
    const std::vector<LayoutRect*> cells = MakeCells(15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetStartAxis(c.axis);
        grid->SetStartCorner(c.corner);
        grid->SetConstraint(c.constraint);
        if (c.count > 0) {
            grid->SetConstraintCount(c.count);
        }
        EXPECT_EQ(Centre(cells[static_cast<std::size_t>(c.child)]), CellCentre(c.column, c.row));
    }
}

TEST_F(GridLayoutTest, InactiveChildrenAreSkippedAndNewChildrenJoinInTheFramesLayout) {
    std::vector<LayoutRect*> cells = MakeCells(3);
    cells[0]->GetObject().SetActive(false);
    grid->Rebuild();
    EXPECT_EQ(Centre(cells[1]), CellCentre(0, 0));
    EXPECT_EQ(Centre(cells[2]), CellCentre(1, 0));

    LayoutRect* late = MakeRect("Late", &grid->GetObject(), {1, 1});
    Frames(1);
    EXPECT_EQ(Centre(late), CellCentre(2, 0));
}

TEST_F(GridLayoutTest, AlignmentCentresASmallGrid) {
    grid->SetChildAlignment(GridAlignment::MiddleCenter);
    const std::vector<LayoutRect*> cells = MakeCells(1);
    grid->Rebuild();
    EXPECT_EQ(Centre(cells[0]), (Vec2{0, 0}));
}

TEST_F(GridLayoutTest, BadSettingsAreRefused) {
    ScopedLogCapture log;
    grid->SetConstraintCount(0);
    grid->SetCellSize({-1, 10});
    EXPECT_EQ(grid->ConstraintCount(), 2);
    EXPECT_EQ(grid->CellSize(), (Vec2{kCell, kCell}));
    EXPECT_TRUE(log.Contains("TankGrid"));
}

TEST_F(GridLayoutTest, HeightOfRowsReachesFromTheTopPaddingToBelowTheLastRow) {
    grid->SetConstraint(GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    grid->SetPadding(0, 0, 8, 6);
    for (int rows = 1; rows <= 4; ++rows) {
        SCOPED_TRACE(rows);
        const std::vector<LayoutRect*> cells = MakeCells(1);
        grid->Rebuild();
        ASSERT_EQ(grid->RowCount(), rows);
        const LayoutRect* last = cells.back();
        const float lastBottom = Centre(last).y - kCell / 2;
        EXPECT_FLOAT_EQ(grid->HeightOfRows(rows), gridRect->LocalRect().max.y - lastBottom + 6);
    }
    EXPECT_EQ(grid->HeightOfRows(0), 14);
}

}  // namespace
}  // namespace engine::test
