// Grid layouts: cells placed in child order by start axis, corner, constraint and alignment.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/GridLayout.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::test {
namespace {

// Checks where a grid layout puts its children and when it decides to lay them out again. The
// first fixture makes a grid with room for exactly 3 x 5 cells, and its tests compare child
// centres with positions worked out separately by CellCentre(). The second fixture takes a change
// as its parameter: the grid settles, the change is applied, a frame runs, and a forced rebuild
// then shows whether the frame left anything undone.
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
        // A cell with its gap takes 154 units. The 452 x 760 rectangle therefore fits (452 + 10) /
        // 154 = 3 columns and (760 + 10) / 154 = 5 rows, which the flexible cases rely on.
        grid->SetCellSize({kCell, kCell});
        grid->SetSpacing({kGap, kGap});
    }

    /// Children made in the order the tank grid makes its cells: column by column.
    std::vector<LayoutRect*> MakeCells(int count) {
        std::vector<LayoutRect*> cells;
        for (int i = 0; i < count; ++i) {
            // Made 1 x 1, so a later size of 144 x 144 must come from the grid.
            cells.push_back(MakeRect("TankBlock_" + std::to_string(i), &grid->GetObject(), {1, 1}));
        }
        return cells;
    }

    /// The centre of the cell at (column, row) from the top-left, in the grid's local space.
    Vec2 CellCentre(int column, int row) const {
        // Rows count downwards while y points up. In the 452 x 760 grid, cell (0, 0) is centred on
        // (-154, 308) and cell (1, 2) on (0, 0).
        const Rect r = gridRect->LocalRect();
        return {r.min.x + column * (kCell + kGap) + kCell / 2,
                r.max.y - row * (kCell + kGap) - kCell / 2};
    }

    // Adds the rectangle's own centre to the position of its pivot, so the result does not depend
    // on which pivot the cell has.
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
            // Child 7 belongs in column 1, row 2, as 5 * 1 + 2 = 7.
            const LayoutRect* cell = cells[static_cast<std::size_t>(5 * c + r)];
            SCOPED_TRACE(cell->GetObject().Name());
            EXPECT_EQ(Centre(cell), CellCentre(c, r));
            EXPECT_EQ(cell->Size(), (Vec2{kCell, kCell}));
        }
    }
}

// Child 7 lands on (1, 2) along both axes: in rows of three 7 = 2 * 3 + 1, in columns of five 7 =
// 1 * 5 + 2. From the lower right the count starts at column 2, row 4, and from the upper right
// child 1 is one step left of column 2.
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
        // A 0 in the table marks a case without a count, and SetConstraintCount() refuses 0.
        if (c.count > 0) {
            grid->SetConstraintCount(c.count);
        }
        // No Rebuild() or frame comes before this check, so the new settings must already show in
        // the positions.
        EXPECT_EQ(Centre(cells[static_cast<std::size_t>(c.child)]), CellCentre(c.column, c.row));
    }
}

TEST_F(GridLayoutTest, InactiveChildrenAreSkippedAndNewChildrenJoinInTheFramesLayout) {
    std::vector<LayoutRect*> cells = MakeCells(3);
    cells[0]->GetObject().SetActive(false);
    grid->Rebuild();
    // The inactive child holds no empty cell: its two siblings move up into the first two.
    EXPECT_EQ(Centre(cells[1]), CellCentre(0, 0));
    EXPECT_EQ(Centre(cells[2]), CellCentre(1, 0));

    LayoutRect* late = MakeRect("Late", &grid->GetObject(), {1, 1});
    // Rebuild() is not called for the late child. The frame's layout pass has to notice it and
    // give it the third cell.
    Frames(1);
    EXPECT_EQ(Centre(late), CellCentre(2, 0));
}

TEST_F(GridLayoutTest, AlignmentCentresASmallGrid) {
    grid->SetChildAlignment(GridAlignment::MiddleCenter);
    const std::vector<LayoutRect*> cells = MakeCells(1);
    grid->Rebuild();
    // Without the alignment this cell would sit in the upper left, at (-154, 308).
    EXPECT_EQ(Centre(cells[0]), (Vec2{0, 0}));
}

TEST_F(GridLayoutTest, BadSettingsAreRefused) {
    ScopedLogCapture log;
    grid->SetConstraintCount(0);
    grid->SetCellSize({-1, 10});
    // 2 is the count the grid starts with. The cell size is refused as a whole for its negative
    // width, so the valid height of 10 is dropped too.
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
        // One more child per round in a single column makes one more row, and the child just made
        // is the bottom one.
        const std::vector<LayoutRect*> cells = MakeCells(1);
        grid->Rebuild();
        ASSERT_EQ(grid->RowCount(), rows);
        const LayoutRect* last = cells.back();
        const float lastBottom = Centre(last).y - kCell / 2;
        // Two rows are 8 + 144 + 10 + 144 + 6 = 312 high: the gap counts between rows, not after
        // the last. The cell's lower edge does not include the bottom padding, so 6 is added to
        // the measured distance.
        EXPECT_FLOAT_EQ(grid->HeightOfRows(rows), gridRect->LocalRect().max.y - lastBottom + 6);
    }
    // With no rows the two paddings remain, 8 + 6, and no gap is taken off.
    EXPECT_EQ(grid->HeightOfRows(0), 14);
}

// The frame's layout pass skips a grid when nothing it reads changed. Each change below leaves
// the children out of place and must make the next frame lay them out again: after that frame,
// a forced rebuild finds nothing left to move.
struct LayoutChange {
    // Becomes the last part of the test's name, so it must be unique and use only letters, digits
    // and underscores.
    std::string name;
    // The word class declares the fixture ahead of its definition, which itself needs
    // LayoutChange.
    std::function<void(class GridRelayoutTest&)> apply;
};

// UiTest is already a gtest fixture, so the parameter comes from WithParamInterface; TestWithParam
// would add a second Test base. The helpers and fields are public because the lambdas in the
// parameter list are not members of this class.
class GridRelayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutChange> {
  public:
    using UiTest::Frames;
    using UiTest::Make;
    using UiTest::MakeRect;

    void SetUp() override {
        Canvas* canvas = MakeCanvas("MainCanvas");
        canvasObject = &canvas->GetObject();
        // Three columns fit the panel; the grid stretches over it.
        panel = MakeRect("Panel", canvasObject, {3 * kCell + 2 * kGap, 5 * kCell + 4 * kGap});
        gridRect = MakeRect("Grid", &panel->GetObject(), {0, 0});
        gridRect->SetAnchors({0, 0}, {1, 1});
        // Stretched anchors with no size delta give the grid the panel's size, so resizing the
        // panel alone resizes the grid.
        gridRect->SetSizeDelta({0, 0});
        grid = gridRect->GetObject().AddComponent<GridLayout>();
        grid->SetCellSize({kCell, kCell});
        grid->SetSpacing({kGap, kGap});
        for (int i = 0; i < 5; ++i) {
            cells.push_back(MakeRect("Cell_" + std::to_string(i), &gridRect->GetObject(), {1, 1}));
        }
        // Lets the first layout settle, so that NeedsRebuild() is false when a test begins.
        Frames(2);
    }

    // The values of a child that a layout may set. The defaulted comparison lets whole snapshots
    // be compared.
    struct Placed {
        Vec3 position;
        Vec2 sizeDelta;
        Vec2 anchorMin;
        Vec2 anchorMax;
        bool operator==(const Placed&) const = default;
    };
    std::vector<Placed> Snapshot() const {
        std::vector<Placed> out;
        const Transform& t = gridRect->GetTransform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i) {
            const LayoutRect* rect = LayoutRect::Of(t.GetChild(i)->GetObject());
            if (rect == nullptr) {
                // A child without a rectangle still gets an entry, so the list has one per child
                // in tree order.
                out.push_back({});
                continue;
            }
            out.push_back({rect->GetTransform().LocalPosition(), rect->SizeDelta(),
                           rect->AnchorMin(), rect->AnchorMax()});
        }
        return out;
    }

    SceneObject* canvasObject = nullptr;
    LayoutRect* panel = nullptr;
    LayoutRect* gridRect = nullptr;
    GridLayout* grid = nullptr;
    std::vector<LayoutRect*> cells;
};

TEST_P(GridRelayoutTest, TheNextFrameLaysOutAgain) {
    ASSERT_FALSE(grid->NeedsRebuild()) << "nothing changed since the last frame";
    GetParam().apply(*this);
    // Taken before the frame, to prove afterwards that the change called for a layout. A change
    // without effect would otherwise pass unnoticed.
    const std::vector<Placed> changed = Snapshot();
    Frames(1);
    const std::vector<Placed> afterFrame = Snapshot();
    grid->Rebuild();
    EXPECT_EQ(Snapshot(), afterFrame) << "the frame left children out of place";
    EXPECT_NE(afterFrame, changed) << "the change should need a new layout (else it shows nothing)";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, GridRelayoutTest,
    ::testing::Values(
        LayoutChange{"ChildAdded",
                     [](GridRelayoutTest& g) {
                         g.MakeRect("Late", &g.gridRect->GetObject(), {1, 1});
                     }},
        LayoutChange{"ChildDeactivated",
                     [](GridRelayoutTest& g) { g.cells[0]->GetObject().SetActive(false); }},
        LayoutChange{"ChildActivatedAgain",
                     [](GridRelayoutTest& g) {
                         g.cells[0]->GetObject().SetActive(false);
                         // The grid settles without the child here. Switched off and on within one
                         // frame, the child would look as if nothing had happened.
                         g.Frames(1);
                         g.cells[0]->GetObject().SetActive(true);
                     }},
        LayoutChange{"ChildDestroyed",
                     [](GridRelayoutTest& g) { SceneObject::Destroy(&g.cells[1]->GetObject()); }},
        LayoutChange{"ChildReordered",
                     [](GridRelayoutTest& g) { g.cells[4]->GetTransform().SetAsFirstSibling(); }},
        LayoutChange{"ChildMovedByHand",
                     [](GridRelayoutTest& g) {
                         g.cells[2]->GetTransform().SetLocalPosition({7, 7, 0});
                     }},
        LayoutChange{"ChildResized",
                     [](GridRelayoutTest& g) {
                         g.cells[2]->SetSizeDelta({5, 5});
                     }},
        LayoutChange{"ChildPivotMoved",
                     [](GridRelayoutTest& g) {
                         g.cells[1]->SetPivot({0, 0});
                     }},
        LayoutChange{"ChildAnchorsMoved",
                     [](GridRelayoutTest& g) {
                         g.cells[1]->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                     }},
        LayoutChange{"ChildMovedOut",
                     [](GridRelayoutTest& g) {
                         g.cells[0]->GetTransform().SetParent(&g.canvasObject->GetTransform());
                     }},
        LayoutChange{"ChildMovedIn",
                     [](GridRelayoutTest& g) {
                         LayoutRect* outside = g.MakeRect("Outside", g.canvasObject, {1, 1});
                         // A frame passes while the rectangle is still outside, so what the grid
                         // meets next is a change of parent, not a new object.
                         g.Frames(1);
                         outside->GetTransform().SetParent(&g.gridRect->GetTransform());
                     }},
        LayoutChange{"RectAddedToAChild",
                     [](GridRelayoutTest& g) {
                         SceneObject* plain = g.Make("Plain", &g.gridRect->GetObject());
                         plain->GetTransform().SetAsFirstSibling();
                         // The grid settles while the first child has no rectangle and so gets no
                         // cell. Adding one changes neither the child list nor an active state,
                         // yet the five cells must all move on by one.
                         g.Frames(1);
                         plain->AddComponent<LayoutRect>();
                     }},
        LayoutChange{"GridResized",
                     [](GridRelayoutTest& g) {
                         // 452 - 144 = 308 leaves room for two columns.
                         g.gridRect->SetSizeDelta({-kCell, 0});
                     }},
        LayoutChange{"GridAnchorsMoved",
                     [](GridRelayoutTest& g) {
                         // Half of 452 is 226, enough for one column.
                         g.gridRect->SetAnchors({0, 0}, {0.5f, 1});
                     }},
        LayoutChange{"ParentResized",
                     [](GridRelayoutTest& g) {
                         // The panel becomes 298 wide, exactly two columns, while the grid's own
                         // anchors and size delta stay as they were.
                         g.panel->SetSizeDelta({2 * kCell + kGap, 5 * kCell + 4 * kGap});
                     }}),
    [](const auto& param) { return param.param.name; });

// Uses the parameterised fixture through TEST_F, which works as long as GetParam() is not called
// here.
TEST_F(GridRelayoutTest, AQuietGridIsLeftAlone) {
    EXPECT_FALSE(grid->NeedsRebuild());
    panel->GetTransform().SetLocalPosition({30, 40, 0});  // the panel moves, the cells do not
    Frames(1);
    EXPECT_FALSE(grid->NeedsRebuild());
}

}  // namespace
}  // namespace engine::test
