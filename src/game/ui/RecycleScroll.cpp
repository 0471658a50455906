// The recycling list: size and position tables, the visible range, cell reuse, limits with
// their spring-back, and jumps.
#include "game/ui/RecycleScroll.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/LayoutRect.h"
#include "game/ui/CustomScrollRect.h"
#include "game/ui/IRecycleScrollerDelegate.h"
#include "game/ui/RecycleScrollItem.h"

namespace CustomUI {
namespace {

// StartTask and StopTask find the spring-back by this name, so CheckLimitLine and StopSpring must
// both use it.
constexpr const char* kSpringTask = "EnableOffsetSpring";
// Seconds a spring-back takes at a steady frame rate.
constexpr float kSpringSeconds = 0.1f;

}  // namespace

// Puts the list on the scroll view's own object, which is where Init looks for the scroll view.
// The returned list shows nothing yet: its size and position tables are empty until RefreshSlots
// fills them from the delegate.
RecycleScroll* RecycleScroll::Attach(IRecycleScrollerDelegate* scrollDelegate,
                                     CustomScrollRect* scrollview,
                                     const std::string& scrollItemName,
                                     std::shared_ptr<const engine::ObjectTemplate> cellTemplate,
                                     E_Direction eScrollDir, bool bFullscreen, float itemspace,
                                     bool /*disableDragIfFits*/, bool /*isCenterOnChild*/,
                                     bool /*addDragArea*/) {
    if (scrollview == nullptr) {
        engine::Log::Error("RecycleScroll.Attach: no scroll view to attach a list to");
        return nullptr;
    }
    auto* list = scrollview->GetObject().AddComponent<RecycleScroll>();
    list->Init(scrollDelegate, scrollview, scrollItemName, std::move(cellTemplate), eScrollDir,
               bFullscreen, itemspace);
    return list;
}

void RecycleScroll::Init(IRecycleScrollerDelegate* scrollDelegate, CustomScrollRect* scrollview,
                         const std::string& scrollItemName,
                         std::shared_ptr<const engine::ObjectTemplate> cellTemplate,
                         E_Direction eScrollDir, bool bFullscreen, float itemspace) {
    _delegate = scrollDelegate;
    scrollDir = eScrollDir;
    _bFullScreen = bFullscreen;
    _scrollItemName = scrollItemName;
    // A scroll view on this object wins over the one passed in, which counts only if it sits on
    // the same object; failing both, a new one is added.
    _scrollview = GetComponent<CustomScrollRect>();
    if (_scrollview == nullptr) {
        _scrollview = scrollview != nullptr && &scrollview->GetObject() == &GetObject()
                          ? scrollview
                          : GetObject().AddComponent<CustomScrollRect>();
    }
    // The scroll view drags its content; this list calls that rectangle its viewport.
    viewportRect =
        _scrollview->Content() != nullptr ? _scrollview->Content() : _scrollview->Viewport();
    if (viewportRect == nullptr) {
        engine::Log::Error("RecycleScroll on '" + GetObject().Path() +
                           "': the scroll view has no content to move; the list stays empty");
        return;
    }
    // The origin for everything that follows: the limit at the first entry, a jump to index 0 and
    // the offset set by RefreshSlots are all taken from it.
    _viewportDefaultPosition = viewportRect->GetTransform().LocalPosition();
    _cellTemplate = std::move(cellTemplate);
    _itemSpace = itemspace;
    if (IsVertical()) {
        _viewPortSize = viewportRect->Size().y;
    }
    bDrag = false;
    _minViewportPosition = 0;
    _maxViewportPosition = 0;

    _recycledCellViewContainer =
        &engine::SceneObject::Create("RecycleParent", &viewportRect->GetTransform(), false)
             ->GetTransform();

    // The first cells: enough for the view and a page's worth of spares on each side.
    if (_cellTemplate != nullptr) {
        float sum = 0;
        float h = 0;
        do {
            // Index -1 marks a cell that holds no entry.
            RecycleScrollItem* cell = MakeCell(_scrollItemName, -1);
            if (cell == nullptr) {
                break;
            }
            cell->GetTransform().SetParent(&viewportRect->GetTransform(), false);
            if (h <= 0) {
                const engine::LayoutRect* rect = engine::LayoutRect::Of(cell->GetObject());
                h = rect != nullptr ? rect->Size().y : 0;
                _cellHeight = h;
                if (!(h > 0)) {
                    break;  // a template without height would never fill the view
                }
            }
            _activeCellList.push_back(cell);
            // The loop ends once the sum passes the view plus two cells. With a view of 1000,
            // cells of 200 and a gap of 10, six cells give 1260, still within 1400, and the
            // seventh gives 1470 and ends it.
            sum += h + _itemSpace;
        } while (sum <= 2 * h + _viewPortSize);
    }
    _bExceed_limitLine = false;
    _enableScroll = true;
    // Moves the cells just made to the free list, from which the first refresh takes them instead
    // of instantiating new ones.
    RecycleAllCells();
}

bool RecycleScroll::IsVertical() const {
    return _scrollview != nullptr && _scrollview->Vertical();
}

// Rebuilds the list after the data changed. The order matters: positions are computed from the
// sizes, and the visible range from the positions and the content's offset.
void RecycleScroll::RefreshSlots(bool keepPosition, float move) {
    if (viewportRect == nullptr) {
        return;
    }
    const int start = _activeCellViewsStartIndex;
    // Keeps OnValuechanged from laying out cells while the tables are being rebuilt.
    _enableScroll = false;
    RecycleAllCells();
    CalculateCellSizes();
    CalculateCellPositions();
    if (keepPosition) {
        _activeCellViewsStartIndex = start;
        if (IsVertical()) {
            // Measured from the default position, not from the current one: with a default of 0, a
            // move of 300 puts the content at -300. When keepPosition is false the content is not
            // moved at all.
            viewPortOffset({0, _viewportDefaultPosition.y - move});
        }
    }
    ResetVisibleCellViews();
    // Needed for an empty list, where ResetVisibleCellViews returns before it sets the flag.
    _enableScroll = true;
}

// Folds the gap into the entry sizes so that the position sums need no separate term for it. Three
// entries of 100 with a gap of 10 become 110, 110, 100 when the first is at the bottom and 100,
// 110, 110 when it is at the top. Without a delegate the table stays empty.
void RecycleScroll::CalculateCellSizes() {
    _cellViewSizeArray.clear();
    const int n = _delegate != nullptr ? _delegate->GetNumberOfCells(this) : 0;
    for (int i = 0; i < n; ++i) {
        float size = _delegate->GetCellViewSize(this, i);
        if (scrollDir == E_Direction::Vertical_FirstBottom && i != n - 1) {
            size += _itemSpace;
        } else if (scrollDir == E_Direction::Vertical_FirstTop && i != 0) {
            size += _itemSpace;
        }
        _cellViewSizeArray.push_back(size);
    }
}

void RecycleScroll::CalculateCellPositions() {
    _cellPositionArray.clear();
    const std::size_t n = _cellViewSizeArray.size();
    if (n == 0) {
        return;
    }
    const std::vector<float>& size = _cellViewSizeArray;
    if (scrollDir == E_Direction::Vertical_FirstBottom) {
        // Full screen lines the first entry up with the lower end of the view; otherwise it is
        // centred on 0. With a view of 200, a gap of 10 and sizes 110, 110, 100, the centres are
        // -40, 70 and 175.
        float position = _bFullScreen ? (_itemSpace + size[0]) * 0.5f - _viewPortSize * 0.5f : 0.0f;
        _cellPositionArray.push_back(position);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            position += size[i] * 0.5f + size[i + 1] * 0.5f;  // centre to centre
            _cellPositionArray.push_back(position);
        }
        _minViewportPosition = _viewportDefaultPosition.y;
        // Later entries come into view as the content moves down, so this "max" is the numerically
        // lower limit. For centres -40, 70, 175, a last size of 100 and a view of 200 it is -(175
        // - 50) = -125, and the content moves between the default position and -125.
        _maxViewportPosition = -(_cellPositionArray.back() + (size.back() - _viewPortSize) * 0.5f);
        // Entries that all fit the view leave nothing to scroll: the range is one point,
        // instead of a range whose ends cross (which would spring back and forth forever).
        _maxViewportPosition = std::min(_maxViewportPosition, _minViewportPosition);
    } else if (scrollDir == E_Direction::Vertical_FirstTop) {
        float position = 0;
        _cellPositionArray.push_back(position);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            // Adds the whole next size, gap included: sizes 100, 110, 110 give 0, 110, 220.
            position += size[i + 1];
            _cellPositionArray.push_back(position);
        }
        _maxViewportPosition =
            _cellPositionArray.back() - _viewPortSize * 0.5f + (_itemSpace + _cellHeight) + 10;
        _minViewportPosition =
            _viewPortSize * 0.5f + _cellPositionArray.front() - (_itemSpace + _cellHeight) * 0.5f;
    }
}

// Binary search, which relies on the positions rising with the index. For an empty table it
// returns 0, which is then no valid index, so callers have to check for that first.
int RecycleScroll::GetCellIndexAtPosition(float position) const {
    if (_cellPositionArray.empty()) {
        return 0;
    }
    // An entry reaches up to its own top edge (plus the gap): measured by its own height, not
    // the template's, so a short end page never hides the page above it from the range.
    const auto reach = [this](std::size_t i) {
        return scrollDir == E_Direction::Vertical_FirstBottom
                   ? _itemSpace + _cellViewSizeArray[i] * 0.5f
                   : _itemSpace;
    };
    // The first entry whose reach passes `position`; the last one when none does.
    int low = 0;
    int high = static_cast<int>(_cellPositionArray.size()) - 1;
    while (low < high) {
        // Rounds down, so mid stays below high and each pass narrows the range. With reaches
        // ending at 25, 135 and 235, position 100 first sets high to 1, then low to 1, and entry 1
        // is the answer.
        const int mid = (low + high) / 2;
        if (_cellPositionArray[static_cast<std::size_t>(mid)] +
                reach(static_cast<std::size_t>(mid)) >=
            position) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

void RecycleScroll::CalculateCurrentActiveCellRange(int& startIndex, int& endIndex) const {
    startIndex = 0;
    endIndex = 0;
    // Other directions get the range 0 to 0.
    if (scrollDir != E_Direction::Vertical_FirstBottom || viewportRect == nullptr) {
        return;
    }
    // The content's offset is negative once scrolled, so its absolute value is the distance
    // travelled into the list. At offset 0 with a view of 200, the ends looked up are -100 and
    // 100.
    const float y = std::abs(viewPortOffset().y);
    const float half = (IsVertical() ? viewportRect->Size().y : viewportRect->Size().x) * 0.5f;
    startIndex = GetCellIndexAtPosition(y - half);
    endIndex = GetCellIndexAtPosition(y + half);
}

// Matches the cells to the visible range in two passes: cells whose entry left the range are freed
// first, so that the second pass can reuse them for the entries that came in.
void RecycleScroll::ResetVisibleCellViews() {
    if (_cellPositionArray.empty()) {
        return;
    }
    int start = 0;
    int end = 0;
    CalculateCurrentActiveCellRange(start, end);
    std::vector<RecycleScrollItem*> shown;
    if (scrollDir == E_Direction::Vertical_FirstBottom) {
        // Cells that stay in view keep their object; only the ones that left are freed.
        const std::vector<RecycleScrollItem*> live = _activeCellList;
        for (RecycleScrollItem* cell : live) {
            if (cell->indexOfData() < start || cell->indexOfData() > end) {
                RecycleCell(cell);
            }
        }
        for (int i = start; i <= end; ++i) {
            RecycleScrollItem* cell = GetRecycleCell(_scrollItemName, i);
            // The entry stays without a cell; the next refresh tries again.
            if (cell == nullptr) {
                continue;
            }
            // Set before UpdateData, so the cell already has its entry's index when it refreshes.
            // Cells that stayed in view are refreshed too.
            cell->SetIndexOfData(i);
            cell->GetTransform().SetParent(&viewportRect->GetTransform(), false);
            cell->GetTransform().SetLocalScale({1, 1, 1});
            cell->active = true;
            cell->UpdateData(false);
            shown.push_back(cell);
            if (IsVertical()) {
                cell->SetPosition({0, _cellPositionArray[static_cast<std::size_t>(i)], -1}, true);
            }
        }
    }
    // Replaced only now: GetRecycleCell searches the old list during the loop to find the cells
    // that stay.
    _activeCellList = std::move(shown);
    _activeCellViewsStartIndex = start;
    _activeCellViewsEndIndex = end;
    _enableScroll = true;
}

// Prefers the cell that already shows this entry, then the one that has been free longest, and
// makes a new one last. A cell taken from the free list is in neither list until the caller adds
// it to the active one.
RecycleScrollItem* RecycleScroll::GetRecycleCell(const std::string& t, int dataindex) {
    for (RecycleScrollItem* cell : _activeCellList) {
        if (cell->indexOfData() == dataindex) {
            return cell;
        }
    }
    if (!_recycleCellList.empty()) {
        RecycleScrollItem* cell = _recycleCellList.front();
        _recycleCellList.erase(_recycleCellList.begin());
        return cell;
    }
    return MakeCell(t, dataindex);
}

RecycleScrollItem* RecycleScroll::MakeCell(const std::string& t, int dataindex) {
    if (_cellTemplate == nullptr) {
        return nullptr;
    }
    engine::SceneObject* object = _cellTemplate->Instantiate(&GetTransform());
    if (object == nullptr) {
        return nullptr;
    }
    RecycleScrollItem* cell = RecycleScrollItem::Spawn(t, *object);
    if (cell == nullptr) {
        // The instance has no usable cell, so it is removed rather than left in the scene.
        engine::SceneObject::Destroy(object);
        return nullptr;
    }
    cell->Init(this, _scrollview, dataindex);
    object->GetTransform().SetLocalPosition({0, 0, 0});
    object->SetActive(true);
    cell->active = true;
    // Holds each cell made here, shown or free, whereas the active and free lists trade cells
    // between them.
    scrollItemList.push_back(cell);
    return cell;
}

void RecycleScroll::RecycleCell(RecycleScrollItem* cell) {
    std::erase(_activeCellList, cell);
    // A cell listed twice would be handed out for two entries at once.
    if (std::find(_recycleCellList.begin(), _recycleCellList.end(), cell) ==
        _recycleCellList.end()) {
        _recycleCellList.push_back(cell);
    }
    cell->GetTransform().SetParent(_recycledCellViewContainer, false);
    // With -1 the cell matches no entry in a lookup by index.
    cell->SetIndexOfData(-1);
    cell->active = false;
}

void RecycleScroll::RecycleAllCells() {
    // Ends because RecycleCell removes the front cell from this list each time.
    while (!_activeCellList.empty()) {
        RecycleCell(_activeCellList.front());
    }
}

void RecycleScroll::UpdateScrollItems() {
    if (!IsVertical()) {
        return;
    }
    for (RecycleScrollItem* cell : _activeCellList) {
        const int index = cell->indexOfData();
        // Skips cells without an entry and indexes beyond a table that has become shorter.
        if (index >= 0 && static_cast<std::size_t>(index) < _cellPositionArray.size()) {
            cell->SetPosition({0, _cellPositionArray[static_cast<std::size_t>(index)], -1}, true);
        }
    }
}

engine::Vec2 RecycleScroll::viewPortOffset() const {
    return viewportRect != nullptr ? viewportRect->GetTransform().LocalPosition().XY()
                                   : engine::Vec2{};
}

void RecycleScroll::viewPortOffset(engine::Vec2 offset) {
    if (viewportRect == nullptr) {
        return;
    }
    engine::Transform& t = viewportRect->GetTransform();
    // Keeps the depth; only x and y belong to the offset.
    t.SetLocalPosition({offset.x, offset.y, t.LocalPosition().z});
}

// Reacts to the content's actual position, not to the value passed in. While a spring-back runs it
// does nothing, as the spring moves the content and refreshes the cells itself at its end.
void RecycleScroll::OnValuechanged(engine::Vec2 /*vec*/) {
    if (_bExceed_limitLine || viewportRect == nullptr) {
        return;
    }
    if (IsVertical() && scrollDir == E_Direction::Vertical_FirstBottom) {
        CheckLimitLine();
    }
    const engine::Vec2 position = viewPortOffset();
    // No movement since the last call counts as the end of the drag, so leftover motion is stopped
    // and the cells are not laid out again.
    if (position == _beforPosition) {
        bDrag = false;
        _scrollview->StopMovement();
    } else {
        _beforPosition = position;
    }
    if (!_bExceed_limitLine && _enableScroll && bDrag) {
        ResetVisibleCellViews();
    }
}

// Starts a spring-back when the content is outside its limits. The "min" limit is the upper one:
// with limits 0 and -125, y = 30 springs to -1 and y = -140 to -124. When both limits are 0, the
// clamp makes the target 0.
void RecycleScroll::CheckLimitLine() {
    const float y = viewPortOffset().y;
    const bool aboveMin = y > _minViewportPosition;
    if (aboveMin || y < _maxViewportPosition) {
        _scrollview->StopMovement();
        // One unit inside the limit, never past the other end of a short range.
        const float target =
            std::clamp(aboveMin ? _minViewportPosition - 1 : _maxViewportPosition + 1,
                       _maxViewportPosition, _minViewportPosition);
        if (!_bExceed_limitLine) {
            // Input stays off until the spring lands or StopSpring ends it; both turn it on again.
            _scrollview->SetInputEnabled(false);
            StartTask(kSpringTask, EnableOffsetSpring(target));
        }
    } else {
        _bExceed_limitLine = false;
    }
}

// A stopped task never reaches its own ending, so the flag and the input are restored here.
// Otherwise OnValuechanged would keep returning early and the list could not be dragged.
void RecycleScroll::StopSpring() {
    StopTask(kSpringTask);
    _bExceed_limitLine = false;
    if (_scrollview != nullptr) {
        _scrollview->SetInputEnabled(true);
    }
}

engine::FrameTask RecycleScroll::EnableOffsetSpring(float target) {
    _bExceed_limitLine = true;
    // Fixed once from the first frame's time, so later frames change the duration but not the
    // step. From 30 to -1 with a frame of 0.02 seconds, the step is -31 * 0.2 = -6.2, about five
    // frames. A first frame longer than 0.1 seconds overshoots and lands at once.
    const float step = (target - viewPortOffset().y) * (engine::Time::Delta() / kSpringSeconds);
    while (_bExceed_limitLine) {
        const engine::Vec2 at = viewPortOffset();
        const float y = at.y + step;
        // A frame without time would give no step: land at once instead of waiting forever.
        if (!(std::abs(step) > 0) || (step > 0 && y >= target) || (step < 0 && y <= target)) {
            _bExceed_limitLine = false;
            viewPortOffset({at.x, target});
            _scrollview->SetInputEnabled(true);
            break;
        }
        viewPortOffset({at.x, y});
        co_await engine::NextFrame();
    }
    // Catches up on the cells, which were not laid out while the content was springing.
    ResetVisibleCellViews();
}

// Moves the content straight to an entry, without a check against the limits. An index out of
// range counts as 0, and index 0 goes to the default position whatever listPosition says.
void RecycleScroll::JumpToIndex(int index, ListPositionEnum listPosition) {
    const int n = static_cast<int>(_cellPositionArray.size());
    if (index < 0 || index >= n) {
        index = 0;
    }
    // A spring still running would go on pulling the content towards its old target.
    StopSpring();
    RecycleAllCells();
    if (index == 0) {
        viewPortOffset(_viewportDefaultPosition.XY());
    } else if (IsVertical()) {
        const float p = _cellPositionArray[static_cast<std::size_t>(index)];
        const float s = _cellViewSizeArray[static_cast<std::size_t>(index)];
        const float reach = _viewPortSize * 0.5f + _itemSpace;
        // Last brings the entry's upper end to the top of the view, other values its lower end to
        // the bottom, each shifted by the gap. For centre 70, size 110, view 200 and gap 10, reach
        // is 110, which gives -15 for Last and -125 otherwise.
        const float y = listPosition == ListPositionEnum::Last ? -(p + s * 0.5f - reach)
                                                               : -(p - s * 0.5f + reach);
        viewPortOffset({viewPortOffset().x, y});
    }
    ResetVisibleCellViews();
}

// Jumps to a point within an entry, with value as a fraction of the entry's size. Index 0, also
// used for an index out of range, ignores value.
void RecycleScroll::JumpToIndexDetail(int index, float value) {
    const int n = static_cast<int>(_cellPositionArray.size());
    if (index < 0 || index >= n) {
        index = 0;
    }
    StopSpring();
    RecycleAllCells();
    if (index == 0) {
        viewPortOffset(_viewportDefaultPosition.XY());
    } else if (IsVertical() && scrollDir == E_Direction::Vertical_FirstBottom) {
        const float p = _cellPositionArray[static_cast<std::size_t>(index)];
        const float s = _cellViewSizeArray[static_cast<std::size_t>(index)];
        // A value of 0.5 gives the same place as JumpToIndex without Last. For centre 70, size
        // 110, view 200 and gap 10, the values 0, 0.5 and 1 give targets 70, 125 and 180.
        const float target =
            p - s * 0.5f + (_viewPortSize * 0.5f + _itemSpace) + (value - 0.5f) * s;
        viewPortOffset({viewPortOffset().x, -target});
        // A target may lie outside the limits: with a lower limit of -125, an offset of -180
        // starts a spring back to -124.
        CheckLimitLine();
    }
    ResetVisibleCellViews();
}

}  // namespace CustomUI
