// The level-up popup's reward line.
#include "game/screens/RewardItem_Horizontal.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/ChildWidget.h"

// Fills one reward line with a signed amount and a matching icon. Awake looks up both widgets
// among the children and keeps the pointers, and SetReward writes through them, so a call made
// before Awake changes nothing on screen.
MB_REGISTER_COMPONENT(RewardItem_Horizontal);

void RewardItem_Horizontal::Awake() {
    const std::string owner = "RewardItem_Horizontal '" + GetObject().Path() + "'";
    _amount = screens::ChildWidget<engine::Text>(&GetTransform(), {"REWORD"}, owner);
    _itemimage = screens::ChildWidget<engine::Image>(&GetTransform(), {"rewardIcon"}, owner);
}

void RewardItem_Horizontal::SetReward(ConstValue::ITEM_TYPE moneyType, std::int64_t amount) {
    if (_amount != nullptr) {
        // The sign is written once: a negative amount reads "-500", not "--500".
        const std::int64_t magnitude = amount < 0 ? -amount : amount;
        _amount->SetText(engine::Format(amount > 0 ? "+{0}" : "-{0}", {magnitude}));
    }
    // The amount is already written at this point, so a line without an icon still shows its
    // number.
    if (_itemimage == nullptr) {
        return;
    }
    switch (moneyType) {
        case ConstValue::ITEM_TYPE::GOLD:
            _itemimage->SetSprite(
                CustomUtils::Utils::GetImageInAtlas("CommonUIAtlas", "common_icon_gold"));
            break;
        case ConstValue::ITEM_TYPE::REDJAM:
            _itemimage->SetSprite(
                CustomUtils::Utils::GetImageInAtlas("CommonUIAtlas", "common_icon_gem"));
            break;
        // A kind without its own case leaves the sprite as it was before the call.
        default:
            break;
    }
}
