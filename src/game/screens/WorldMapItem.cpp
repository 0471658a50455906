// World map pages: layout groups, stage numbers per page, the page image and the closing cloud.
#include "game/screens/WorldMapItem.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "game/data/ConstValue.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/screens/WorldMapButton.h"
#include "game/screens/WorldMapController.h"
#include "game/ui/Utils.h"

// Fills one recycled cell of the world map from the world-map table. Init looks up the cell's
// parts once; after that each OnUpdateData redraws the cell for the page in indexOfData(), either
// as a page without stages or with one of the layout groups switched on. There is a single set of
// buttons per cell, moved into the slots of whichever group is shown. The background comes from
// WorldMapController, and a pressed button goes back to it as a stage index counted over the whole
// map.
MB_REGISTER_COMPONENT(WorldMapItem);

namespace {

const engine::OrderedMap<std::int32_t, WorldMapData>* WorldMapTable() {
    if (TableController::instance == nullptr || TableController::instance->dataTable == nullptr) {
        return nullptr;
    }
    return &TableController::instance->dataTable->dic_WorldMapData;
}

}  // namespace

void WorldMapItem::Init() {
    _stagePage = -1;
    // The array keeps its full length with nullptr for a button that is not found, so the loops
    // over it test each entry.
    _stageButtonArray.assign(ConstValue::STAGECOUNT_EACHWORLD, nullptr);
    stageButtonPattern.clear();
    engine::Transform& own = GetTransform();
    for (std::size_t i = 0; i < own.ChildCount(); ++i) {
        engine::SceneObject& child = own.GetChild(i)->GetObject();
        if (child.Name().find("StageButtonGroupPattern") != std::string::npos) {
            stageButtonPattern.push_back(&child);
        }
    }
    // The buttons are found here only while they are still children of "StageButtonGroup";
    // OnUpdateData moves them into the layout groups, so this lookup has to come before the first
    // page is shown.
    if (engine::Transform* group = CustomUtils::Utils::GetChildByPath(&own, {"StageButtonGroup"})) {
        const std::size_t count = group->ChildCount();
        for (std::size_t i = 0; i < count && i < _stageButtonArray.size(); ++i) {
            auto* button = group->GetChild(i)->GetObject().GetComponent<WorldMapButton>();
            _stageButtonArray[i] = button;
            if (button != nullptr) {
                button->InitCache();
                button->btnIndex = static_cast<int>(i);
            }
        }
    }
    if (engine::Transform* cloud = CustomUtils::Utils::GetChildByPath(&own, {"EndCloud"})) {
        _endCloud = &cloud->GetObject();
    }
    _stageImage = GetComponent<engine::Image>();
}

// Without a table, or with an empty one, no index counts as data.
bool WorldMapItem::IsInData(int index) {
    const auto* table = WorldMapTable();
    return index >= 0 && table != nullptr && !table->empty() &&
           static_cast<std::size_t>(index) < table->size() && table->contains(index);
}

void WorldMapItem::OnUpdateData() {
    const auto* table = WorldMapTable();
    const int p = indexOfData();
    const WorldMapData* row = table != nullptr ? table->find(p) : nullptr;
    if (row == nullptr) {
        return;
    }
    // A name per page, so that a page and its buttons can be named by path ("Page1/...").
    GetObject().SetName("Page" + std::to_string(p));
    if (row->endmap == 1) {
        // Set before SetImage, which picks the background by _stagePage.
        _stagePage = p;
        for (engine::SceneObject* group : stageButtonPattern) {
            group->SetActive(false);
        }
        // Also has to precede the cloud's placement, which uses the page height that SetImage
        // stores in _originViewSize.
        SetImage();
        if (_endCloud != nullptr) {
            const bool last = static_cast<std::size_t>(p) + 1 == table->size();
            _endCloud->SetActive(last);
            if (last) {
                const engine::LayoutRect* cloud = engine::LayoutRect::Of(*_endCloud);
                const float h = cloud != nullptr ? cloud->Size().y : 0;
                // Puts the cloud's lower edge on the page's lower edge, measured from the centres:
                // a cloud 600 high on a page 2560 high goes to 300 - 1280 = -980, and its lower
                // edge to -1280.
                _endCloud->GetTransform().SetLocalPosition(
                    {0, h * 0.5f - _originViewSize.y * 0.5f, 0});
            }
        }
        return;
    }
    if (_endCloud != nullptr) {
        _endCloud->SetActive(false);
    }
    _stagePage = p;
    // The added pattern count keeps the remainder from going negative. With 5 patterns, page 1
    // shows group 0, page 7 shows group 1, and page 0 would give group 4.
    const int patternCount = static_cast<int>(stageButtonPattern.size());
    const int shown = ((p - 1) % ConstValue::WORLDMAP_PATTERN + ConstValue::WORLDMAP_PATTERN) %
                      ConstValue::WORLDMAP_PATTERN;
    for (int g = 0; g < patternCount; ++g) {
        stageButtonPattern[static_cast<std::size_t>(g)]->SetActive(g == shown);
    }
    if (shown < patternCount) {
        engine::Transform& group =
            stageButtonPattern[static_cast<std::size_t>(shown)]->GetTransform();
        // Child j of the group is the slot of button j. Buttons beyond the last slot keep their
        // former parent.
        for (std::size_t j = 0; j < group.ChildCount() && j < _stageButtonArray.size(); ++j) {
            if (WorldMapButton* button = _stageButtonArray[j]) {
                button->GetTransform().SetParent(group.GetChild(j), false);
                button->GetTransform().SetLocalPosition({0, 0, 0});
            }
        }
    }
    SetImage();
    for (std::size_t i = 0; i < _stageButtonArray.size(); ++i) {
        if (WorldMapButton* button = _stageButtonArray[i]) {
            // Page 1 starts at stage 0; with 20 stages a page, button 4 of page 3 gets stage 4 + 2
            // * 20 = 44.
            button->SetStageData(static_cast<int>(i) + (p - 1) * ConstValue::STAGECOUNT_EACHWORLD);
            // The handler reads indexOfData() when the button is pressed, so it follows the cell
            // to whatever page it shows by then.
            button->Del_OnEventStagebutton.Bind(*this,
                                                [this](int index) { MovotoStageGame(index); });
        }
    }
}

engine::Vec2 WorldMapItem::GetScrollitemSize() {
    const engine::LayoutRect* rect = engine::LayoutRect::Of(GetObject());
    _originViewSize = rect != nullptr ? rect->Size() : engine::Vec2{};
    return _originViewSize;
}

void WorldMapItem::SetImage() {
    if (_stageImage == nullptr || WorldMapController::instance == nullptr) {
        return;
    }
    _stageImage->SetSprite(WorldMapController::instance->GetWorldBG(_stagePage));
    // The native size comes first, so that the scaling below starts from the new sprite's
    // dimensions and not from those of the page shown before.
    _stageImage->SetNativeSize();
    engine::LayoutRect* rect = engine::LayoutRect::Of(GetObject());
    const engine::Canvas* canvas =
        CustomUtils::Utils::GetCanvas(ConstValue::SORTLAYER_ORDER::UICanvas);
    const engine::CanvasScaler* scaler =
        canvas != nullptr ? canvas->GetComponent<engine::CanvasScaler>() : nullptr;
    // Scales both sides by one factor, which keeps the proportions: with a reference width of
    // 1440, a 1080 x 2400 image becomes 1440 x 3200. The width test avoids a division by zero.
    if (rect != nullptr && scaler != nullptr &&
        scaler->GetScreenMatchMode() == engine::ScreenMatchMode::MatchWidthOrHeight &&
        scaler->MatchWidthOrHeight() == 0 && rect->Size().x > 0) {
        rect->SetSize(rect->Size() * (scaler->ReferenceResolution().x / rect->Size().x));
    }
    _originViewSize = rect != nullptr ? rect->Size() : engine::Vec2{};
}

void WorldMapItem::MovotoStageGame(int index) {
    if (WorldMapController::instance != nullptr) {
        WorldMapController::instance->IntoStage(index + (indexOfData() - 1) *
                                                            ConstValue::STAGECOUNT_EACHWORLD);
    }
}
