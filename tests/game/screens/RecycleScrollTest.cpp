// The recycling list on a bare scroll view: size and position tables, cells bound to the entries
// in view and reused as the view moves, the spring-back past either end, and jumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/LayoutRect.h"
#include "game/ui/CustomScrollRect.h"
#include "game/ui/IRecycleScrollerDelegate.h"
#include "game/ui/RecycleScroll.h"
#include "game/ui/RecycleScrollItem.h"
#include "support/EngineTest.h"

namespace {

using CustomUI::RecycleScroll;
using Dir = RecycleScroll::E_Direction;

/// A cell that counts its fillings; entries 0 .. count - 1 exist.
class RecycleTestCell : public CustomUI::RecycleScrollItem {
  public:
    // Static because the list makes the cells itself from a class name, so the test has no
    // instance to hand the number to. Build sets it before it attaches the list.
    static inline int count = 0;
    int fills = 0;
    int inits = 0;
    // Counted so that a test can tell a reused cell from one that is set up again: after any
    // amount of scrolling it must still be 1.
    void Init() override { ++inits; }
    bool IsInData(int index) override { return index >= 0 && index < count; }
    void OnUpdateData() override { ++fills; }
};
MB_REGISTER_COMPONENT(RecycleTestCell);

// Serves the list from a plain vector. GetCellViewSize does not check its index, so the list may
// only ask for entries below GetNumberOfCells. GetCellView gives null, as the cells in these tests
// come from the class name and template passed to Attach.
class Sizes : public CustomUI::IRecycleScrollerDelegate {
  public:
    std::vector<float> sizes;
    int GetNumberOfCells(RecycleScroll*) override { return static_cast<int>(sizes.size()); }
    float GetCellViewSize(RecycleScroll*, int i) override {
        return sizes[static_cast<std::size_t>(i)];
    }
    CustomUI::RecycleScrollItem* GetCellView(RecycleScroll*, int, int) override { return nullptr; }
};

// The world map's shape: a 1920 view, pages of 1920 at the ends and 2560 between.
const std::vector<float> kPages = {1920, 2560, 2560, 2560, 1920};
// The height of the viewport; half of it, 960, is what turns an entry's edge into a view position
// in the sums below.
constexpr float kView = 1920;

class RecycleScrollTest : public engine::test::EngineTest {
  protected:
    // The cell template and Attach name the cell class by string, so it has to be registered
    // before the first Build.
    RecycleScrollTest() { RegisterRecycleTestCellComponent(); }
    /// A scroll view with a 1080 x `kView` viewport and a list of `sizes` in `dir`.
    RecycleScroll* Build(std::vector<float> sizes, Dir dir = Dir::Vertical_FirstBottom,
                         float gap = 0, float cellHeight = 2560) {
        // Every call makes a new scroll view and points `view` and `list` at it, so tests that
        // loop over cases must not keep a pointer from an earlier round. Sizes and count are
        // filled first, as the list works from them once attached.
        delegate.sizes = std::move(sizes);
        RecycleTestCell::count = static_cast<int>(delegate.sizes.size());
        engine::SceneObject* scroll = Make("Scroll");
        scroll->AddComponent<engine::LayoutRect>()->SetSize({1080, kView});
        engine::SceneObject* viewport = Make("Viewport", scroll);
        auto* rect = viewport->AddComponent<engine::LayoutRect>();
        rect->SetSize({1080, kView});
        view = scroll->AddComponent<CustomUI::CustomScrollRect>();
        // The viewport rectangle itself is the content that moves, so the list's viewPortOffset is
        // the scroll position.
        view->SetContent(rect);
        view->SetHorizontal(false);
        // The scroll view sets no limits of its own, so any return from past an end is the list's
        // doing.
        view->SetMovementType(engine::ScrollMovement::Unrestricted);
        const std::string cell =
            R"({"name": "Cell", "components": [{"type": "LayoutRect", "sizeDelta": [1080, )" +
            std::to_string(cellHeight) + R"(]}, {"type": "RecycleTestCell"}]})";
        auto cellTemplate = engine::ObjectTemplate::Parse(cell, "Cell.json");
        list = RecycleScroll::Attach(&delegate, view, "RecycleTestCell", cellTemplate, dir, true,
                                     gap, false, false, false);
        // These two callbacks are the list's only link to the scroll view here: without them it
        // would hear of no move, and DragTo would leave the cells as they were. They are set
        // before the first refresh and frame.
        view->Del_OnDragStarted = [this] { list->OnDragStarted(); };
        view->Del_OnChanged = [this](engine::Vec2 v) { list->OnValuechanged(v); };
        list->RefreshSlots(false, 0);
        Frames(1);
        return list;
    }
    /// Moves the viewport as a drag would and lets the scroll view report it.
    void DragTo(float y) {
        // Same order as a real drag: the start is announced, then the position changes, then a
        // frame lets the scroll view report it through Del_OnChanged.
        list->OnDragStarted();
        list->viewPortOffset({0, y});
        Frames(1);
    }
    // The offset runs against the entry positions: the view is centred on an entry at 4800 when
    // this is -4800.
    [[nodiscard]] float ViewY() const { return list->viewPortOffset().y; }
    /// Every entry overlapping the view has a live cell at its place, and no live cell shows
    /// an entry out of view by more than one entry.
    void ExpectCellsCoverTheView() {
        // Turned back into list coordinates. At an offset of -2000 the centre is 2000 and the view
        // spans 1040 to 2960, so of the world pages only entry 1, from 960 to 3520, needs a cell.
        const float y = -ViewY();
        const auto& pos = list->CellPositionArray();
        const auto& size = list->CellViewSizeArray();
        for (std::size_t i = 0; i < pos.size(); ++i) {
            // Both comparisons are strict: an entry that only touches the edge needs no cell. At
            // offset 0 the view ends at 960, just where entry 1 begins.
            const bool inView =
                pos[i] + size[i] / 2 > y - kView / 2 && pos[i] - size[i] / 2 < y + kView / 2;
            const auto& live = list->ActiveCellList();
            auto it = std::find_if(live.begin(), live.end(), [i](auto* cell) {
                return cell->indexOfData() == static_cast<int>(i);
            });
            if (inView) {
                // A failed ASSERT leaves only this helper, not the test that called it, and guards
                // the use of `it` below.
                ASSERT_NE(it, live.end())
                    << "entry " << i << " in view at y " << y << " range "
                    << list->ActiveCellViewsStartIndex() << ".." << list->ActiveCellViewsEndIndex();
                EXPECT_FLOAT_EQ((*it)->GetTransform().LocalPosition().y, pos[i]) << i;
                EXPECT_TRUE((*it)->GetObject().ActiveInHierarchy()) << i;
            }
        }
        // A live cell may lie outside the view, but never outside the index range the list
        // reports.
        for (auto* cell : list->ActiveCellList()) {
            EXPECT_GE(cell->indexOfData(), list->ActiveCellViewsStartIndex());
            EXPECT_LE(cell->indexOfData(), list->ActiveCellViewsEndIndex());
        }
    }

    // Attach is given its address, so it lives in the fixture and not inside Build.
    Sizes delegate;
    CustomUI::CustomScrollRect* view = nullptr;
    RecycleScroll* list = nullptr;
};

TEST_F(RecycleScrollTest, TablesOfSizesPositionsAndLimits) {
    struct Case {
        const char* name;
        std::vector<float> sizes;
        Dir dir;
        float gap;
        std::vector<float> wantSizes;
        // Centres of the entries. With the first at the bottom, each step is half of both
        // neighbours' table sizes: in the gap case 580 + 510 + 250 = 1340. With the first at the
        // top, each step is the entry's own table size: 210 + 310 = 520.
        std::vector<float> wantPositions;
        float wantMin;
        // The far end of the scroll, not the larger number: with the first entry at the bottom it
        // is zero or negative. For the world pages the last top edge is 9600 + 960, and less half
        // a view that gives -9600.
        float wantMax;
    };
    // The entries that fit end at -260 + 200 = -60, below the view's top edge at 960, so both
    // limits are 0.
    const std::vector<Case> cases = {
        {"world pages, first at the bottom",
         kPages,
         Dir::Vertical_FirstBottom,
         0,
         kPages,
         {0, 2240, 4800, 7360, 9600},
         0,
         -9600},
        {"a gap after every entry but the last",
         {1000, 1000, 500},
         Dir::Vertical_FirstBottom,
         20,
         {1020, 1020, 500},
         {-440, 580, 1340},
         0,
         -(1340 - 710)},
        {"entries that fit the view do not scroll",
         {500, 400},
         Dir::Vertical_FirstBottom,
         0,
         {500, 400},
         {-710, -260},
         0,
         0},
        {"first at the top: a gap before every entry but the first",
         {100, 200, 300},
         Dir::Vertical_FirstTop,
         10,
         {100, 210, 310},
         {0, 210, 520},
         960 - 1285,
         520 - 960 + 2570 + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.sizes, c.dir, c.gap);
        EXPECT_EQ(list->CellViewSizeArray(), c.wantSizes);
        ASSERT_EQ(list->CellPositionArray().size(), c.wantPositions.size());
        for (std::size_t i = 0; i < c.wantPositions.size(); ++i) {
            EXPECT_FLOAT_EQ(list->CellPositionArray()[i], c.wantPositions[i]) << i;
        }
        EXPECT_FLOAT_EQ(list->MinViewportPosition(), c.wantMin);
        EXPECT_FLOAT_EQ(list->MaxViewportPosition(), c.wantMax);
    }
}

TEST_F(RecycleScrollTest, AnEmptyListHasNoCellsInView) {
    Build({});
    EXPECT_TRUE(list->CellPositionArray().empty());
    EXPECT_TRUE(list->ActiveCellList().empty());
    // No entry has this index, and the view must stay at 0.
    list->JumpToIndex(3, RecycleScroll::ListPositionEnum::First);
    EXPECT_FLOAT_EQ(ViewY(), 0);
}

TEST_F(RecycleScrollTest, CellsFollowTheViewAndAreReusedNotMultiplied) {
    Build(kPages);
    const std::size_t made = list->scrollItemList.size();
    EXPECT_EQ(made, 3u) << "two pages and the view's height";
    ExpectCellsCoverTheView();
    // Steps far smaller than the view, so that entries come in and go out one at a time. The limit
    // is negative, hence the countdown.
    for (float y = 0; y >= list->MaxViewportPosition(); y -= 310) {
        DragTo(y);
        ExpectCellsCoverTheView();
    }
    // Starts exactly at the limit and uses another step, so the cells are rebound at other offsets
    // than on the way out.
    for (float y = list->MaxViewportPosition(); y <= 0; y += 530) {
        DragTo(y);
        ExpectCellsCoverTheView();
    }
    EXPECT_EQ(list->scrollItemList.size(), made) << "scrolling reuses the cells it has";
    for (auto* cell : list->scrollItemList) {
        EXPECT_EQ(static_cast<RecycleTestCell*>(cell)->inits, 1) << "set up once per object";
        const bool live = std::find(list->ActiveCellList().begin(), list->ActiveCellList().end(),
                                    cell) != list->ActiveCellList().end();
        // Checked both ways: a free cell has to be in the container, and a live one must not be.
        EXPECT_EQ(&cell->GetTransform().Parent()->GetObject() ==
                      &list->RecycledCellViewContainer()->GetObject(),
                  !live)
            << "a free cell waits in the hidden container";
        if (!live) {
            EXPECT_EQ(cell->indexOfData(), -1);
            EXPECT_FALSE(cell->GetObject().ActiveInHierarchy());
        }
    }
}

TEST_F(RecycleScrollTest, PastEitherEndTheListSpringsBackOneUnitInside) {
    struct Case {
        const char* name;
        float from;
        float want;
    };
    for (const Case& c : {Case{"above the first entry", 300, -1},
                          Case{"below the last entry", -9600 - 450, -9600 + 1}}) {
        SCOPED_TRACE(c.name);
        Build(kPages);
        // Given a speed first, so that the zero checked below shows the spring has stopped it.
        view->SetVelocity({0, 2000});
        // Includes the frame in which the list hears that the view is past its end, so the spring
        // is already running when this returns.
        DragTo(c.from);
        EXPECT_TRUE(list->IsSpringingBack());
        EXPECT_FALSE(view->InputEnabled()) << "no drag while it springs back";
        EXPECT_EQ(view->Velocity(), (engine::Vec2{0, 0})) << "the inertia stops";
        // Three frames are about half of the spring's 0.1 s, so the view must be clear of both its
        // start and its goal. The five after them take it past the six frames it needs.
        Frames(3);
        EXPECT_GT(std::abs(ViewY() - c.from), 1.0f) << "on its way";
        EXPECT_GT(std::abs(ViewY() - c.want), 1.0f) << "not there yet";
        Frames(5);  // 0.1 s at 60 frames a second
        EXPECT_FLOAT_EQ(ViewY(), c.want);
        EXPECT_FALSE(list->IsSpringingBack());
        EXPECT_TRUE(view->InputEnabled());
        // Half a second more, to show that the resting place does not set off another spring.
        Frames(30);
        EXPECT_FLOAT_EQ(ViewY(), c.want) << "it stays inside";
        ExpectCellsCoverTheView();
    }
}

TEST_F(RecycleScrollTest, AListThatFitsTheViewSettlesInsteadOfSwinging) {
    Build({500, 400});
    // Both limits are 0 for this list, so one unit inside one end would be past the other. The
    // view has to come to rest at exactly 0.
    DragTo(80);
    Frames(60);
    EXPECT_FLOAT_EQ(ViewY(), 0);
    EXPECT_FALSE(list->IsSpringingBack());
    EXPECT_TRUE(view->InputEnabled());
}

TEST_F(RecycleScrollTest, JumpsToAnEntryOrBackToTheStart) {
    using LP = RecycleScroll::ListPositionEnum;
    struct Case {
        const char* name;
        int index;
        bool detail;
        LP where;
        float value;
        float wantY;
    };
    // Page 2 is centred at 4800 and is 2560 high. First lines its bottom edge up with the view's:
    // 3520 + 960 gives -4480. Last does so with the top edges: 6080 - 960 gives -5120. The valid
    // entries are 0 to 4, and an index outside them leads to the start, whichever position is
    // asked for.
    const std::vector<Case> cases = {
        {"entry 0", 0, false, LP::First, 0, 0},
        {"before the list", -1, false, LP::First, 0, 0},
        {"beyond the end", 5, false, LP::Last, 0, 0},
        {"bottom edge of page 2", 2, false, LP::First, 0, -(4800 - 1280 + 960)},
        {"top edge of page 2", 2, false, LP::Last, 0, -(4800 + 1280 - 960)},
        {"a quarter into page 2", 2, true, LP::First, 0.25f, -3840},
        {"detail beyond the end", 9, true, LP::First, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(kPages);
        // Away from the start first, so that a wanted 0 is reached by the jump and not simply left
        // over.
        DragTo(-2000);
        if (c.detail) {
            list->JumpToIndexDetail(c.index, c.value);
        } else {
            list->JumpToIndex(c.index, c.where);
        }
        EXPECT_FLOAT_EQ(ViewY(), c.wantY);
        // No frame runs after the jump, so the jump itself has to bind the cells.
        ExpectCellsCoverTheView();
    }
}

TEST_F(RecycleScrollTest, AJumpPastTheLastEntrySpringsBackAndAnotherJumpEndsTheSpring) {
    Build(kPages);
    // The last page's top edge is at 9600 + 960 = 10560, while the view's centre may go no further
    // than 9600, so the spring starts within this call.
    list->JumpToIndexDetail(4, 1.0f);  // the top of the last page lies above the limit
    EXPECT_TRUE(list->IsSpringingBack());
    list->JumpToIndex(1, RecycleScroll::ListPositionEnum::First);
    EXPECT_FALSE(list->IsSpringingBack());
    EXPECT_TRUE(view->InputEnabled()) << "an ended spring gives the input back";
    // Taken right after the second jump. Ten frames are longer than the spring's six, so one still
    // running would show.
    const float y = ViewY();
    Frames(10);
    EXPECT_FLOAT_EQ(ViewY(), y) << "the old spring does not move the view any more";
}

TEST_F(RecycleScrollTest, ACellClassThatIsNoCellGivesNoCell) {
    // Has to exist before the Spawn calls, since their message is looked for in it.
    engine::ScopedLogCapture log;
    engine::SceneObject* target = Make("Target");
    EXPECT_EQ(CustomUI::RecycleScrollItem::Spawn("NoSuchCell", *target), nullptr);
    // A component the engine knows but that is no cell. It must be refused as well, and the empty
    // component list below shows that neither failed call leaves anything on the target.
    EXPECT_EQ(CustomUI::RecycleScrollItem::Spawn("LayoutRect", *target), nullptr);
    EXPECT_TRUE(log.Contains("There is not scrollItemName 'NoSuchCell'")) << log.Text();
    EXPECT_TRUE(target->Components().empty());
    auto* cell = CustomUI::RecycleScrollItem::Spawn("RecycleTestCell", *target);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(CustomUI::RecycleScrollItem::Spawn("RecycleTestCell", *target), cell)
        << "an object that has the cell keeps the one it has";
}

}  // namespace
