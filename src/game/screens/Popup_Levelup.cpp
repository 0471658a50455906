// The level-up popup: the new level and its rewards.
#include "game/screens/Popup_Levelup.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/app/SoundController.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/screens/ChildWidget.h"
#include "game/screens/RewardItem_Horizontal.h"
#include "game/ui/CommonButton.h"

// Shows a player level together with the gold and gem amounts from its row in the level table.
// InitUI looks the widgets up by path once, SetLevelData only stores the number, and OpenPopup
// reads that number to fill the text and the reward lines, so SetLevelData has to come before
// OpenPopup. A number set while the popup is open does not appear until the next opening.
MB_REGISTER_COMPONENT(Popup_Levelup, &Popup_Levelup::DescribeFields);

void Popup_Levelup::DescribeFields(engine::ComponentFields<Popup_Levelup>& fields) {
    DescribePopupFields(fields);
}

void Popup_Levelup::InitUI() {
    // Later calls stop here, so the widgets and reward lines found by the first call stay in use.
    if (_isInit) {
        return;
    }
    _isInit = true;
    const std::string owner = "Popup_Levelup '" + GetObject().Path() + "'";
    engine::Transform* context = CustomUtils::Utils::GetChildByPath(&GetTransform(), {"Context"});
    _closeButton = screens::ChildWidget<CommonButton>(context, {"CloseButton"}, owner);
    if (_closeButton != nullptr) {
        _closeButton->InitButton([this] { ClosePopup(false); });
    }
    _newLevelText = screens::ChildWidget<engine::Text>(context, {"levelBG", "level"}, owner);
    _rewardItemArray.clear();
    if (engine::Transform* grid = CustomUtils::Utils::GetChildByPath(context, {"RewardItemGrid"})) {
        // Lines are collected in child order and children without the component are skipped.
        // OpenPopup depends on that order: entry 0 takes the gold, entry 1 the gems.
        for (std::size_t i = 0; i < grid->ChildCount(); ++i) {
            if (auto* item = grid->GetChild(i)->GetObject().GetComponent<RewardItem_Horizontal>()) {
                _rewardItemArray.push_back(item);
            }
        }
    }
}

void Popup_Levelup::SetLevelData(int newlevel) {
    _newLevel = newlevel;
}

void Popup_Levelup::OpenPopup() {
    PopupBase::OpenPopup();
    if (SoundController* sound = SoundController::Instance()) {
        sound->PlayEffectSound(E_EffectSoundList::LevelUp, 0);
    }
    if (_newLevelText != nullptr) {
        _newLevelText->SetText(std::to_string(_newLevel));
    }
    const DataTable* table =
        TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
    const LevelData* row = table != nullptr ? table->dic_LevelData.find(_newLevel) : nullptr;
    // The level text is already set by now, so a level without a row still shows its number, while
    // the reward lines keep their previous content.
    if (row == nullptr) {
        engine::Log::Error("Popup_Levelup: the level table has no level " +
                           std::to_string(_newLevel));
        return;
    }
    // With a single line nothing is written, not even the gold.
    if (_rewardItemArray.size() < 2) {
        engine::Log::Error("Popup_Levelup '" + GetObject().Path() +
                           "': two reward lines are needed under \"RewardItemGrid\"");
        return;
    }
    _rewardItemArray[0]->SetReward(ConstValue::ITEM_TYPE::GOLD, row->levelUpGold);
    _rewardItemArray[1]->SetReward(ConstValue::ITEM_TYPE::REDJAM, row->levelUpGem);
}

void Popup_Levelup::ClosePopup(bool bEscape) {
    PopupBase::ClosePopup(bEscape);
}
