// The reward popup: filling its lines and crediting what they show.
#include "game/screens/Popup_CommonReward.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/app/SoundController.h"
#include "game/combat/ObjectManager.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/BaseData.h"
#include "game/player/InvenData.h"
#include "game/player/SaveData.h"
#include "game/screens/ChildWidget.h"
#include "game/ui/CommonButton.h"
#include "game/ui/PopupController.h"

// Shows a list of rewards and, unless they are only being reported as a result, credits them to
// the player's save. Init does the crediting, builds one slot per reward and then sizes the panel
// to the slots made. OpenPopup adds the sound, and ClosePopup runs the callback that Init stored.
// Since crediting happens in Init and not on confirm, each call with isResult false pays the
// rewards once more.
MB_REGISTER_COMPONENT(Popup_CommonReward, &Popup_CommonReward::DescribeFields);

using Item = ConstValue::ITEM_TYPE;
using CustomUtils::Utils;

// The shared popup fields are described first, then the ones this popup adds.
void Popup_CommonReward::DescribeFields(engine::ComponentFields<Popup_CommonReward>& fields) {
    DescribePopupFields(fields);
    fields.Add("close", &Popup_CommonReward::close)
        .Add("confirm", &Popup_CommonReward::confirm)
        .Add("text_title", &Popup_CommonReward::text_title)
        .Add("sr", &Popup_CommonReward::sr)
        .Add("goBaseSlot", &Popup_CommonReward::goBaseSlot)
        .Add("tsRoot", &Popup_CommonReward::tsRoot)
        .Add("text_desc", &Popup_CommonReward::text_desc);
}

void Popup_CommonReward::InitUI() {
    // The guard makes repeated calls harmless, so each button is bound once.
    if (_isInit) {
        return;
    }
    _isInit = true;
    for (CommonButton* button : {close, confirm}) {
        if (button != nullptr) {
            button->InitButton([this] { ClosePopup(false); });
        }
    }
}

void Popup_CommonReward::OpenPopup() {
    PopupBase::OpenPopup();
    if (SoundController* sound = SoundController::Instance()) {
        sound->PlayEffectSound(E_EffectSoundList::Reward, 0);
    }
}

void Popup_CommonReward::Init(const std::string& title, const std::string& desc,
                              const std::vector<RewardItem>& rewardItem, bool isResult,
                              engine::Action<> callback) {
    _callback = std::move(callback);
    // Slots of an earlier filling are destroyed here, so the list and the line count cover this
    // call's rewards only.
    for (engine::SceneObject* slot : _goRewardSlot) {
        ObjectManager::ObjectDestroy(slot, false);
    }
    _goRewardSlot.clear();
    if (text_title != nullptr) {
        text_title->SetText(title);
    }
    if (text_desc != nullptr) {
        text_desc->SetText(desc);
    }
    if (sr != nullptr) {
        // Dragging is enabled only when there are more rewards than fit without scrolling.
        sr->SetInputEnabled(rewardItem.size() > kLinesUnscrolled);
    }
    const DataTable* table =
        TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
    const std::string owner = "Popup_CommonReward '" + GetObject().Path() + "'";
    for (const RewardItem& item : rewardItem) {
        if (!isResult) {
            // Credited before the slot is made: a missing slot template must not lose a reward.
            Credit(item);
        }
        engine::SceneObject* slot = ObjectManager::CreateSceneObject(tsRoot, goBaseSlot, {0, 0, 0},
                                                                     {0, 0, 0}, {1, 1, 1}, false);
        if (slot == nullptr) {
            // The reward has no line in this case, but it has already been credited.
            continue;
        }
        // The slot is recorded before its widgets are looked up, so even one without an icon or
        // count is counted by FitToLines and destroyed by the next Init.
        _goRewardSlot.push_back(slot);
        auto* icon = screens::ChildWidget<engine::Image>(&slot->GetTransform(), {"icon"}, owner);
        auto* count =
            screens::ChildWidget<engine::Text>(&slot->GetTransform(), {"text_count"}, owner);
        if (icon == nullptr || count == nullptr) {
            continue;
        }
        // A starting scale, which FitIcon replaces whenever it can measure the icon. It remains in
        // force if the icon has no layout rectangle or no size.
        icon->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        // The default text for every type; gold replaces it with the balance format, and pieces
        // put the tank's name in front.
        std::string countText = Utils::GetCommaFormat(item.value);
        switch (item.type) {
            case Item::GOLD:
                icon->SetSprite(Utils::GetImageInAtlas("CommonUIAtlas", "common_icon_gold"));
                countText = Utils::GetBalanceString(std::to_string(item.value));
                break;
            case Item::REDJAM:
                icon->SetSprite(Utils::GetImageInAtlas("CommonUIAtlas", "common_icon_gem"));
                break;
            case Item::PIECE: {
                // Tank kinds count from 0 and these sprites from 1, so kind 0 uses
                // "common_icon_piece_tank1".
                icon->SetSprite(Utils::GetImageInAtlas(
                    "CommonUIAtlas", "common_icon_piece_tank" + std::to_string(item.tankType + 1)));
                // Which tank the pieces are for, before their number.
                const TankBaseData* tank =
                    table != nullptr ? table->GetTankData(item.tankType) : nullptr;
                if (tank != nullptr) {
                    countText = table->GetText(tank->name_txt) + "  x" + countText;
                }
                break;
            }
            case Item::FUEL:
                icon->SetSprite(Utils::GetImageInAtlas("CommonUIAtlas", "common_icon_oil"));
                break;
            case Item::TANK: {
                icon->GetTransform().SetLocalScale({0.7f, 0.7f, 0.7f});
                const TankBaseData* tank =
                    table != nullptr ? table->GetTankData(item.tankType) : nullptr;
                if (tank != nullptr) {
                    icon->SetSprite(Utils::GetImageInAtlas("TanksAtlas", tank->imageStr));
                } else {
                    engine::Log::Error(owner + ": no tank kind " + std::to_string(item.tankType));
                }
                break;
            }
        }
        count->SetText(countText);
        // The native size has to be set before FitIcon, which measures the icon's rectangle to
        // work out the scale.
        icon->SetNativeSize();
        FitIcon(*icon, item.type == Item::TANK ? kTankIconBox : kIconBox);
    }
    // The number of slots made is passed, not the number of rewards, so a slot that could not be
    // created leaves no gap.
    FitToLines(static_cast<int>(_goRewardSlot.size()));
}

// Works out the heights from the lines upward: content, visible part, framed list, whole panel.
// Positions are then measured from the panel's centre, with `top` as half its height. For a view
// of 300 the list is 336, the panel 836 and top 418, which puts the list at -10, the header at
// 343, the description at 208 and the OK button at -303.
void Popup_CommonReward::FitToLines(int lines) {
    // The panel's parts keep their distances to its top (header, close, description, list)
    // and to its bottom (OK); only the list's height changes with the lines.
    constexpr float kTopToList = 260;     // header and description above the list
    constexpr float kListToBottom = 240;  // the OK button and the margins around it
    constexpr float kListRim = 36;        // the list's frame around its viewport
    constexpr float kHeaderDown = 75;
    constexpr float kDescDown = 210;
    constexpr float kConfirmUp = 115;
    engine::Transform* panel = GetTransform().Find("Panel");
    engine::Transform* viewport = GetTransform().Find("Panel/Scroll/Viewport");
    auto* grid =
        tsRoot != nullptr ? tsRoot->GetObject().GetComponent<engine::GridLayout>() : nullptr;
    engine::LayoutRect* panelRect =
        panel != nullptr ? engine::LayoutRect::Of(panel->GetObject()) : nullptr;
    engine::LayoutRect* viewRect =
        viewport != nullptr ? engine::LayoutRect::Of(viewport->GetObject()) : nullptr;
    engine::LayoutRect* contentRect =
        tsRoot != nullptr ? engine::LayoutRect::Of(tsRoot->GetObject()) : nullptr;
    engine::LayoutRect* listRect =
        sr != nullptr ? engine::LayoutRect::Of(sr->GetObject()) : nullptr;
    // All five parts are needed before anything is changed, so a template lacking one keeps its
    // own layout instead of being partly resized.
    if (grid == nullptr || panelRect == nullptr || viewRect == nullptr || contentRect == nullptr ||
        listRect == nullptr) {
        engine::Log::Warning("Popup_CommonReward '" + GetObject().Path() +
                             "': no panel, list, viewport or grid of lines to fit");
        return;
    }
    // An empty reward list is laid out as one line, so the list keeps some height.
    const float content = grid->HeightOfRows(std::max(lines, 1));
    // Up to kLinesUnscrolled lines the content is the smaller value and is shown whole. Beyond
    // that the view stops at four fifths of a cell past those lines, which leaves the next line
    // cut off and the rest to scrolling.
    const float view =
        std::min(content, grid->HeightOfRows(kLinesUnscrolled) + grid->CellSize().y * 0.8f);
    const float list = view + kListRim;
    const float height = kTopToList + list + kListToBottom;
    const float top = height * 0.5f;

    // Widths are read back and kept; only the heights change.
    panelRect->SetSizeDelta({panelRect->SizeDelta().x, height});
    listRect->SetSizeDelta({listRect->SizeDelta().x, list});
    viewRect->SetSizeDelta({viewRect->SizeDelta().x, view});
    contentRect->SetSizeDelta({contentRect->SizeDelta().x, content});
    // Moves a part vertically and keeps its x and z. Null is accepted because the header, the
    // buttons and the description are optional here, unlike the five parts checked above.
    const auto placeY = [](engine::Transform* t, float y) {
        if (t != nullptr) {
            const engine::Vec3 at = t->LocalPosition();
            t->SetLocalPosition({at.x, y, at.z});
        }
    };
    // The list is placed by its centre: down from the panel's top by kTopToList, then by half its
    // own height. In the example that is 418 - 260 - 168 = -10, and its lower edge at -178 lies
    // kListToBottom above the panel's bottom at -418.
    placeY(&listRect->GetTransform(), top - kTopToList - list * 0.5f);
    placeY(&contentRect->GetTransform(), view * 0.5f);  // the first line at the top
    placeY(GetTransform().Find("Panel/Header"), top - kHeaderDown);
    placeY(close != nullptr ? &close->GetTransform() : nullptr, top - kHeaderDown);
    placeY(text_desc != nullptr ? &text_desc->GetTransform() : nullptr, top - kDescDown);
    // Measured up from the bottom edge, which is at -top, so the button keeps its distance from it
    // at any height.
    placeY(confirm != nullptr ? &confirm->GetTransform() : nullptr, kConfirmUp - top);
    // The lines are arranged last, once the content has its final size.
    grid->Rebuild();
}

void Popup_CommonReward::FitIcon(engine::Image& icon, float box) {
    // The pictures are drawn at different sizes; each line shows its icon as large as the slot
    // allows, keeping its proportions.
    const engine::LayoutRect* rect = engine::LayoutRect::Of(icon.GetObject());
    if (rect == nullptr) {
        return;
    }
    const engine::Vec2 size = rect->Size();
    // Scaling by the longer side keeps the whole picture inside the box: 200 by 100 in a box of 80
    // gets scale 0.4 and shows as 80 by 40. A smaller picture is enlarged, so 40 by 20 gets scale
    // 2.
    const float longest = std::max(size.x, size.y);
    // An icon without a size is left at its current scale, which also avoids dividing by zero.
    if (longest > 0) {
        const float scale = box / longest;
        icon.GetTransform().SetLocalScale({scale, scale, scale});
    }
}

void Popup_CommonReward::Credit(const RewardItem& item) {
    BaseData* base = SaveData::baseData.get();
    InvenData* inven = SaveData::invenData.get();
    // Both saves are required whatever the type, so even gold is not credited when the inventory
    // is absent.
    if (base == nullptr || inven == nullptr) {
        engine::Log::Error("Popup_CommonReward: no saved data to credit a reward to");
        return;
    }
    // The setters receive the reward's amount, not a new total. Gems, pieces and fuel are narrowed
    // to int, so their values must fit that range.
    switch (item.type) {
        case Item::GOLD:
            base->SetGold(item.value);
            break;
        case Item::REDJAM:
            base->SetGem(static_cast<int>(item.value));
            break;
        case Item::PIECE:
            inven->GainTankPiece(item.tankType, static_cast<int>(item.value));
            break;
        case Item::FUEL:
            base->SetFuel(static_cast<int>(item.value), false);
            // FuelTimeText counts from this saved time, so a fuel reward starts a full charge
            // interval from now.
            base->SetFuelLastChargeTime(engine::Clock::Now(), true);
            break;
        case Item::TANK:
            // One call for one tank kind; the item's value plays no part.
            inven->GainTank(item.tankType);
            break;
    }
}

void Popup_CommonReward::ClosePopup(bool /*bEscape*/) {
    PopupBase::ClosePopup(false);
    if (PopupController::instance != nullptr) {
        PopupController::instance->BlockToFirst();
    }
    // The callback runs last, when the popup is already closed, and from a local copy. If it fills
    // this same popup again, Init replaces _callback while the copy being run stays intact.
    const engine::Action<> callback = _callback;
    callback();
}
