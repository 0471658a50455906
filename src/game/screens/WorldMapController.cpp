// The world map's pages: the list set-up, page heights, the jump to the player's progress and
// the way into a stage.
#include "game/screens/WorldMapController.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/app/MainController.h"
#include "game/data/ConstValue.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/UserInfo.h"
#include "game/ui/CustomScrollRect.h"
#include "game/ui/PopupController.h"
#include "game/ui/RecycleScroll.h"
#include "game/ui/Utils.h"

MB_REGISTER_COMPONENT(WorldMapController, &WorldMapController::DescribeFields);

namespace {

// The height of a page that holds stages, canvas units.
constexpr float kStagePageHeight = 2560;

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
    scrollRect->Del_OnDragStarted = [this] {
        if (_scroll != nullptr) {
            _scroll->OnDragStarted();
        }
    };
    // The wheel moves the map as a drag does, so its pages follow it too.
    scrollRect->Del_OnScroll = [this] {
        if (_scroll != nullptr) {
            _scroll->OnDragStarted();
        }
    };
    scrollRect->Del_OnChanged = [this](engine::Vec2 position) {
        if (_scroll != nullptr) {
            _scroll->OnValuechanged(position);
        }
    };
    scrollRect->Del_OnDragEnd = [this] {
        if (_scroll != nullptr) {
            _scroll->OnDragEnd();
        }
    };
    _scroll = CustomUI::RecycleScroll::Attach(
        this, scrollRect, "WorldMapItem", _worldTemplate,
        CustomUI::RecycleScroll::E_Direction::Vertical_FirstBottom, true, 0, false, false, false);
    if (_scroll == nullptr) {
        return;
    }
    _scroll->RefreshSlots(false, 0);

    const UserInfo* user =
        MainController::instance != nullptr ? MainController::instance->userInfo() : nullptr;
    const float x = static_cast<float>(user != nullptr ? user->clearedStage() : 0) /
                    static_cast<float>(ConstValue::STAGECOUNT_EACHWORLD);
    const float whole = std::floor(x);
    _scroll->JumpToIndexDetail(static_cast<int>(whole) + 1, x - whole);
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
