// The world map's pages: the list set-up, page heights, the jump to the player's progress and
// the way into a stage.
#include "game/screens/WorldMapController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/LayoutRect.h"
#include "game/app/MainController.h"
#include "game/data/ConstValue.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/UserInfo.h"
#include "game/screens/WorldMapButton.h"
#include "game/screens/WorldMapItem.h"
#include "game/ui/CustomScrollRect.h"
#include "game/ui/PopupController.h"
#include "game/ui/RecycleScroll.h"
#include "game/ui/Utils.h"

MB_REGISTER_COMPONENT(WorldMapController, &WorldMapController::DescribeFields);

namespace {

// The height of a page that holds stages, canvas units.
constexpr float kStagePageHeight = 2560;
// A released swipe carries the map on as far as it would move in this long at its speed, at
// most half a view (so a swipe moves the map about one view at most); then the map glides in this
// long to bring the nearest stage to the middle.
constexpr float kFlingSeconds = 0.3f;
constexpr float kFlingViews = 0.5f;
constexpr float kSettleSeconds = 0.25f;
constexpr const char* kSettleTask = "SettleOnStage";

}  // namespace

void WorldMapController::DescribeFields(engine::ComponentFields<WorldMapController>& fields) {
    fields.Add("_worldTemplate", &WorldMapController::_worldTemplate)
        .Add("worldSprite", &WorldMapController::worldSprite);
}

void WorldMapController::Awake() {
    instance = this;
    Init();
}

void WorldMapController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void WorldMapController::InitCache() {
    engine::SceneObject* canvas = engine::SceneObject::Find("UICanvas");
    engine::Transform* scrollObject =
        canvas != nullptr ? CustomUtils::Utils::GetChildByPath(&canvas->GetTransform(), {"Scroll"})
                          : nullptr;
    auto* scrollRect = scrollObject != nullptr
                           ? scrollObject->GetObject().GetComponent<CustomUI::CustomScrollRect>()
                           : nullptr;
    if (scrollRect == nullptr) {
        engine::Log::Error("WorldMapController: no scroll view at 'UICanvas/Scroll'; no map");
        return;
    }
    scrollRect->Del_OnDragStarted.Bind(*this, [this] {
        StopTask(kSettleTask);  // a new swipe takes the map over
        if (_scroll != nullptr) {
            _scroll->OnDragStarted();
        }
    });
    // The wheel moves the map as a drag does, so its pages follow it too.
    scrollRect->Del_OnScroll.Bind(*this, [this] {
        if (_scroll != nullptr) {
            _scroll->OnDragStarted();
        }
    });
    scrollRect->Del_OnChanged.Bind(*this, [this](engine::Vec2 position) {
        if (_scroll != nullptr) {
            _scroll->OnValuechanged(position);
        }
    });
    scrollRect->Del_OnDragEnd.Bind(*this, [this] {
        if (_scroll != nullptr) {
            _scroll->OnDragEnd();
            StartTask(kSettleTask, SettleOnStage());
        }
    });
    _scroll = CustomUI::RecycleScroll::Attach(
        this, scrollRect, "WorldMapItem", _worldTemplate,
        CustomUI::RecycleScroll::E_Direction::Vertical_FirstBottom, true, 0, false, false, false);
    if (_scroll == nullptr) {
        return;
    }
    _scroll->RefreshSlots(false, 0);

    JumpToStage(NextStage());
}

int WorldMapController::NextStage() const {
    const UserInfo* user =
        MainController::instance != nullptr ? MainController::instance->userInfo() : nullptr;
    if (user == nullptr) {
        return 0;
    }
    const int cleared = user->clearedStage();
    const bool anyClear = cleared != 0 || user->GetStageClearCount(0) > 0;
    int next = anyClear ? cleared + 1 : 0;
    if (TableController::instance != nullptr && TableController::instance->dataTable != nullptr) {
        const auto& stages = TableController::instance->dataTable->dic_StageData;
        if (stages.find(next) == nullptr) {
            next = cleared;  // every stage is cleared: the last one stays in view
        }
    }
    return next;
}

void WorldMapController::JumpToStage(int stageNum) {
    if (_scroll == nullptr) {
        return;
    }
    const int page = stageNum / ConstValue::STAGECOUNT_EACHWORLD + 1;
    const int slot = stageNum % ConstValue::STAGECOUNT_EACHWORLD;
    // First the page's middle, then the button's own place on it, read from the laid-out page:
    // the stage sits in the middle of the map's view.
    _scroll->JumpToIndexDetail(page, 0.5f);
    for (CustomUI::RecycleScrollItem* cell : _scroll->ActiveCellList()) {
        auto* item = dynamic_cast<WorldMapItem*>(cell);
        if (item == nullptr || item->indexOfData() != page ||
            static_cast<std::size_t>(slot) >= item->stageButtons().size()) {
            continue;
        }
        const engine::LayoutRect* pageRect = engine::LayoutRect::Of(item->GetObject());
        const engine::LayoutRect* button = engine::LayoutRect::Of(
            item->stageButtons()[static_cast<std::size_t>(slot)]->GetObject());
        if (pageRect == nullptr || button == nullptr) {
            return;
        }
        const engine::LayoutRect* view =
            engine::LayoutRect::Of(_scroll->UIScrollView()->GetObject());
        const auto corners = pageRect->WorldCorners();
        const float height = corners[1].y - corners[0].y;
        if (height > 0 && view != nullptr) {
            const float off = (button->WorldCentre().y - view->WorldCentre().y) / height;
            _scroll->JumpToIndexDetail(page, 0.5f + off);
        }
        return;
    }
}

engine::FrameTask WorldMapController::SettleOnStage() {
    CustomUI::CustomScrollRect* view = _scroll->UIScrollView();
    const engine::LayoutRect* viewRect = engine::LayoutRect::Of(view->GetObject());
    if (viewRect == nullptr || viewRect->Size().y <= 0) {
        co_return;
    }
    const auto corners = viewRect->WorldCorners();
    const float worldPerUnit = (corners[1].y - corners[0].y) / viewRect->Size().y;
    const float screen = viewRect->Size().y;
    const float at = _scroll->viewPortOffset().y;
    if (_scroll->IsSpringingBack() || at > _scroll->MinViewportPosition() ||
        at < _scroll->MaxViewportPosition()) {
        co_return;  // dragged past an end of the map: it springs back instead
    }
    const float travel =
        std::clamp(view->Velocity().y * kFlingSeconds, -kFlingViews * screen, kFlingViews * screen);
    view->StopMovement();
    // The stage that would lie nearest the middle after the swipe's travel comes to the middle.
    float move = travel;
    float nearest = 0.5f * screen;  // a stage farther from where the swipe ends is not sought
    for (CustomUI::RecycleScrollItem* cell : _scroll->ActiveCellList()) {
        auto* item = dynamic_cast<WorldMapItem*>(cell);
        if (item == nullptr || !item->GetObject().ActiveInHierarchy()) {
            continue;
        }
        for (const WorldMapButton* button : item->stageButtons()) {
            const engine::LayoutRect* rect = engine::LayoutRect::Of(button->GetObject());
            if (rect == nullptr || !button->GetObject().ActiveInHierarchy()) {
                continue;
            }
            const float from = (rect->WorldCentre().y - viewRect->WorldCentre().y) / worldPerUnit;
            const float after = std::abs(from + travel);
            if (after < nearest) {
                nearest = after;
                move = -from;
            }
        }
    }
    const float start = at;
    const float end =
        std::clamp(start + move, _scroll->MaxViewportPosition(), _scroll->MinViewportPosition());
    move = end - start;
    for (float t = 0; t < kSettleSeconds;) {
        co_await engine::NextFrame();
        t += engine::Time::Delta();
        const float k = std::min(t / kSettleSeconds, 1.0f);
        const float eased = 1 - (1 - k) * (1 - k);
        _scroll->viewPortOffset({_scroll->viewPortOffset().x, start + move * eased});
        _scroll->bDrag = true;  // the list refreshes its pages as it does for a drag
        _scroll->OnValuechanged({});
        if (_scroll->IsSpringingBack()) {
            co_return;  // the end of the map: the list springs back on its own
        }
    }
}

void WorldMapController::IntoStage(int stageNum) {
    if (TableController::instance == nullptr || TableController::instance->dataTable == nullptr) {
        return;
    }
    const StageData* stage = TableController::instance->dataTable->dic_StageData.find(stageNum);
    if (stage == nullptr || MainController::instance == nullptr ||
        PopupController::instance == nullptr) {
        return;
    }
    MainController::instance->curStage = *stage;
    PopupController::instance->BlockToLast();
    if (PopupBase* popup = PopupController::instance->GetPopup<PopupBase>(E_POPUP::Stage)) {
        popup->OpenPopup();
    }
}

std::shared_ptr<const engine::Sprite> WorldMapController::GetWorldBG(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < worldSprite.size()) {
        return worldSprite[static_cast<std::size_t>(index)];
    }
    return worldSprite.empty() ? nullptr : worldSprite.front();
}

int WorldMapController::GetNumberOfCells(CustomUI::RecycleScroll* /*scroller*/) {
    if (TableController::instance == nullptr || TableController::instance->dataTable == nullptr) {
        return 0;
    }
    return static_cast<int>(TableController::instance->dataTable->dic_WorldMapData.size());
}

float WorldMapController::GetCellViewSize(CustomUI::RecycleScroll* scroller, int dataIndex) {
    const int count = GetNumberOfCells(scroller);
    if (dataIndex > 0 && dataIndex < count - 1) {
        return kStagePageHeight;
    }
    const std::shared_ptr<const engine::Sprite> bg = GetWorldBG(dataIndex);
    if (bg == nullptr) {
        engine::Log::Warning("WorldMapController: no background for page " +
                             std::to_string(dataIndex) + "; it takes a stage page's height");
        return kStagePageHeight;
    }
    return static_cast<float>(bg->Rect().height);
}

CustomUI::RecycleScrollItem* WorldMapController::GetCellView(CustomUI::RecycleScroll* scroller,
                                                             int dataIndex, int /*cellIndex*/) {
    if (scroller != nullptr) {
        (void)scroller->GetRecycleCell("WorldMapItem", dataIndex);
    }
    return nullptr;
}
