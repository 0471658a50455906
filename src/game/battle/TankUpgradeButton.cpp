// One reinforce button of the battle HUD.
#include "game/battle/TankUpgradeButton.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/GameController.h"
#include "game/data/ConstValue.h"
#include "game/data/TableController.h"
#include "game/ui/CommonButton.h"
#include "game/ui/NullSafe.h"
#include "game/ui/Utils.h"

// Shows one deck tank and offers its next reinforcement. SetTankData stores a copy of the record,
// whose tableIndex is the key to the level held by the game controller. That level picks the price
// from ConstValue::ReinforceFee, both for display in RefreshUI and for the check on a press. The
// purchase is left to the listener of Del_ReinForceTank, and the count on the grid is kept
// separately by AddTankCount.
MB_REGISTER_COMPONENT(TankUpgradeButton, &TankUpgradeButton::DescribeFields);

namespace {

using null_safe::SetText;

}  // namespace

void TankUpgradeButton::DescribeFields(engine::ComponentFields<TankUpgradeButton>& fields) {
    fields.Add("_block", &TankUpgradeButton::_block)
        .Add("tankCount", &TankUpgradeButton::tankCount)
        .Add("tankLevel", &TankUpgradeButton::tankLevel)
        .Add("tankReinforceCount", &TankUpgradeButton::tankReinforceCount)
        .Add("tankUpgradeFee", &TankUpgradeButton::tankUpgradeFee)
        .Add("tankImage", &TankUpgradeButton::tankImage);
}

void TankUpgradeButton::SetTankData(const InvenTankData& record) {
    // The lookups and the button action are set once; later calls change just the record, the
    // level text and the picture.
    if (!bInit) {
        bInit = true;
        _myButton = GetComponent<CommonButton>();
        _myButtonImage = GetComponent<engine::Image>();
        if (_myButton != nullptr) {
            _myButton->InitButton([this] { OnButtonDownUpgrade(); });
        }
    }
    _tankInfo = record;
    SetText(tankLevel, engine::Format("LV.{0}", record.level));
    if (tankImage != nullptr && TableController::instance != nullptr) {
        const TankBaseData* row =
            TableController::instance->dataTable->dic_TankBaseData.find(record.tableIndex);
        if (row != nullptr) {
            if (auto sprite = CustomUtils::Utils::GetImageInAtlas("TanksAtlas", row->imageStr)) {
                tankImage->SetSprite(std::move(sprite));
                // Follows SetSprite, since the native size is that of the current sprite. If the
                // row or the sprite is not found, the old picture stays.
                tankImage->SetNativeSize();
            }
        }
    }
}

void TankUpgradeButton::OnButtonDownUpgrade() {
    GameController* game = GameController::instance;
    if (game == nullptr || !_tankInfo) {
        return;
    }
    const std::int32_t* level = game->reinforceValue().find(_tankInfo->tableIndex);
    if (level == nullptr) {
        return;
    }
    const std::int32_t L = *level;
    // The level is the index of the next price: level 0 pays ReinforceFee[0], and a level equal to
    // the table's size has no price left. The range test stands first so the table is not read
    // past its end. A balance equal to the fee is enough.
    if (L >= static_cast<std::int32_t>(ConstValue::ReinforceFee.size()) ||
        game->tempGameBalance < ConstValue::ReinforceFee[static_cast<std::size_t>(L)]) {
        return;
    }
    Del_ReinForceTank(_tankInfo->tableIndex);
    // Runs after the callback, so it shows the level and balance the listener left behind.
    RefreshUI();
}

void TankUpgradeButton::RefreshUI() {
    if (!_tankInfo) {
        // A slot without a tank hides its whole button.
        GetObject().SetActive(false);
        return;
    }
    GameController* game = GameController::instance;
    if (game == nullptr) {
        return;
    }
    const std::int32_t* level = game->reinforceValue().find(_tankInfo->tableIndex);
    if (level == nullptr) {
        return;
    }
    const std::int32_t L = *level;
    SetText(tankReinforceCount, engine::Format("UP.{0}", L));
    if (L >= static_cast<std::int32_t>(ConstValue::ReinforceFee.size())) {
        SetText(tankUpgradeFee, "Max");
        if (_block != nullptr) {
            // At the top level there is nothing to afford, so the cover is lifted whatever the
            // balance is.
            _block->SetActive(false);
        }
        return;
    }
    _upgradeFee = ConstValue::ReinforceFee[static_cast<std::size_t>(L)];
    SetText(tankUpgradeFee, CustomUtils::Utils::GetCommaFormat(_upgradeFee));
    if (_block != nullptr) {
        // The same comparison as in the press check, so the cover matches what a press would do.
        _block->SetActive(game->tempGameBalance < _upgradeFee);
    }
}

void TankUpgradeButton::ResetGame() {
    _tankCount = 0;
    SetText(tankCount, engine::Format("x{0}", _tankCount));
}

void TankUpgradeButton::AddTankCount(bool bAdd) {
    // The count has no lower limit, so each removal must match an earlier addition.
    _tankCount += bAdd ? 1 : -1;
    SetText(tankCount, engine::Format("x{0}", _tankCount));
}
