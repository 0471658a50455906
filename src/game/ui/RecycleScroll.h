// A scroll view turned into a list of any length whose cells come from one template and are
// reused: only the cells that overlap the view exist as live views.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Math.h"

namespace engine {
class LayoutRect;
class ObjectTemplate;
class Transform;
}  // namespace engine

namespace CustomUI {

class CustomScrollRect;
class IRecycleScrollerDelegate;
class RecycleScrollItem;

// Design. The list moves its viewport (the rectangle the scroll view drags) and lays the cells
// out inside it: entry i is centred at the local y `_cellPositionArray[i]`. For the bottom-first
// direction entry 0 sits at the bottom and later entries above it, so scrolling up moves the
// viewport to negative y, between `_maxViewportPosition` (negative) and `_minViewportPosition`
// (its position at set-up). After every movement the entries overlapping the view are worked
// out by bisection over the positions; live cells outside that range go to the hidden
// container "RecycleParent" and free cells are bound to the entries that came into view, so the
// number of cell objects stays at what the view can show plus a few spares. Past either limit the
// list stops the scroll view's inertia and springs back, 0.1 s at a steady frame rate, to one
// unit inside the limit. The top-first direction only builds its size and position tables.
class RecycleScroll : public engine::Component {
  public:
    enum class E_Direction {
        Vertical_FirstBottom = 0,
        Vertical_FirstTop = 1,
        Horizontal_FirstLeft = 2,
        Horizontal_FirstRight = 3,
    };
    enum class ListPositionEnum { First = 0, Last = 1 };

    /// Adds a list to the scroll view's object and sets it up (Init). `scrollItemName` is the
    /// registered component class of the cells; the last three arguments are not used. The list
    /// lives as long as the scroll view's object; nullptr without a scroll view (logged).
    static RecycleScroll* Attach(IRecycleScrollerDelegate* scrollDelegate,
                                 CustomScrollRect* scrollview, const std::string& scrollItemName,
                                 std::shared_ptr<const engine::ObjectTemplate> cellTemplate,
                                 E_Direction eScrollDir, bool bFullscreen, float itemspace,
                                 bool disableDragIfFits, bool isCenterOnChild, bool addDragArea);

    /// Keeps the owner, the scroll view (the object's own, added when missing), the cell class
    /// and template, the direction and the gap between cells (canvas units); makes the hidden
    /// container and the first cells.
    void Init(IRecycleScrollerDelegate* scrollDelegate, CustomScrollRect* scrollview,
              const std::string& scrollItemName,
              std::shared_ptr<const engine::ObjectTemplate> cellTemplate, E_Direction eScrollDir,
              bool bFullscreen, float itemspace);
    /// Rebuilds the size and position tables from the owner and re-places the visible cells;
    /// with `keepPosition` the viewport goes to its default y minus `move`.
    void RefreshSlots(bool keepPosition, float move);
    /// Shows entry `index` with its first (bottom) or last (top) edge at the view's edge;
    /// an index outside the list shows the start.
    void JumpToIndex(int index, ListPositionEnum listPosition);
    /// Shows the point of entry `index` chosen by `value` (0 its bottom, 1 its top) as the
    /// bottom-first list places it, then applies the limits; an index outside shows the start.
    void JumpToIndexDetail(int index, float value);

    /// A drag began: cells follow the movement from now on.
    void OnDragStarted() { bDrag = true; }
    void OnDragEnd() {}
    void OnStoppedMoving() {}
    /// Every change of the scroll position: limits, then the visible cells.
    void OnValuechanged(engine::Vec2 vec);
    /// The live cell showing `dataindex`, else the oldest free cell, else a new one (of class
    /// `t`); nullptr when no cell can be made.
    RecycleScrollItem* GetRecycleCell(const std::string& t, int dataindex);
    /// Moves the live cells to their entries' positions.
    void UpdateScrollItems();

    /// The viewport's local position (canvas units).
    [[nodiscard]] engine::Vec2 viewPortOffset() const;
    void viewPortOffset(engine::Vec2 offset);
    [[nodiscard]] CustomScrollRect* UIScrollView() const { return _scrollview; }
    [[nodiscard]] float ItemSpace() const { return _itemSpace; }
    [[nodiscard]] int ActiveCellViewsStartIndex() const { return _activeCellViewsStartIndex; }
    [[nodiscard]] int ActiveCellViewsEndIndex() const { return _activeCellViewsEndIndex; }
    [[nodiscard]] const std::vector<RecycleScrollItem*>& ActiveCellList() const {
        return _activeCellList;
    }
    [[nodiscard]] IRecycleScrollerDelegate* Delegate() const { return _delegate; }
    /// Per entry its height plus its gap, and the local y of its centre.
    [[nodiscard]] const std::vector<float>& CellViewSizeArray() const { return _cellViewSizeArray; }
    [[nodiscard]] const std::vector<float>& CellPositionArray() const { return _cellPositionArray; }
    [[nodiscard]] float MinViewportPosition() const { return _minViewportPosition; }
    [[nodiscard]] float MaxViewportPosition() const { return _maxViewportPosition; }
    /// True while a spring-back runs.
    [[nodiscard]] bool IsSpringingBack() const { return _bExceed_limitLine; }
    /// The hidden container of the free cells.
    [[nodiscard]] engine::Transform* RecycledCellViewContainer() const {
        return _recycledCellViewContainer;
    }

    E_Direction scrollDir = E_Direction::Vertical_FirstBottom;
    /// The rectangle the scroll view moves; the cells live inside it.
    engine::LayoutRect* viewportRect = nullptr;
    /// A drag or its inertia is in progress.
    bool bDrag = false;
    /// Every cell ever made.
    std::vector<RecycleScrollItem*> scrollItemList;

  private:
    [[nodiscard]] bool IsVertical() const;
    void CalculateCellSizes();
    void CalculateCellPositions();
    [[nodiscard]] int GetCellIndexAtPosition(float position) const;
    void CalculateCurrentActiveCellRange(int& startIndex, int& endIndex) const;
    void ResetVisibleCellViews();
    void RecycleCell(RecycleScrollItem* cell);
    void RecycleAllCells();
    RecycleScrollItem* MakeCell(const std::string& t, int dataindex);
    void CheckLimitLine();
    /// Ends a running spring-back and gives the scroll view its input back.
    void StopSpring();
    engine::FrameTask EnableOffsetSpring(float target);

    CustomScrollRect* _scrollview = nullptr;
    engine::Vec3 _viewportDefaultPosition;
    std::shared_ptr<const engine::ObjectTemplate> _cellTemplate;
    float _itemSpace = 0;
    float _cellHeight = 0;
    bool _bFullScreen = false;
    float _viewPortSize = 0;
    float _minViewportPosition = 0;
    float _maxViewportPosition = 0;
    int _activeCellViewsStartIndex = -1;
    int _activeCellViewsEndIndex = -1;
    bool _bExceed_limitLine = false;
    bool _enableScroll = false;
    engine::Vec2 _beforPosition;
    std::string _scrollItemName;
    engine::Transform* _recycledCellViewContainer = nullptr;
    std::vector<float> _cellViewSizeArray;
    std::vector<float> _cellPositionArray;
    std::vector<RecycleScrollItem*> _activeCellList;
    std::vector<RecycleScrollItem*> _recycleCellList;
    IRecycleScrollerDelegate* _delegate = nullptr;
};

}  // namespace CustomUI
