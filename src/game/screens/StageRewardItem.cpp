// A reward slot: icon by reward kind, amount text, the earned mark and the star badge.
#include "game/screens/StageRewardItem.h"

#include <algorithm>

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Text.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/data/TankBaseData.h"
#include "game/ui/NullSafe.h"
#include "game/ui/Utils.h"

// Fills one reward slot, either as an empty slot or with a reward's icon, amount, earned mark and
// star badge. Init does all the work in one pass: the switch over the reward kind picks the
// sprite, the amount text and the target icon size, and the lines after it apply them to the
// widgets. A slot can be filled again at any time, because both paths set the empty mark, the
// icon's enabled state, the text, the earned mark and the badge.
MB_REGISTER_COMPONENT(StageRewardItem, &StageRewardItem::DescribeFields);

void StageRewardItem::DescribeFields(engine::ComponentFields<StageRewardItem>& fields) {
    fields.Add("rewardImg", &StageRewardItem::rewardImg)
        .Add("goNone", &StageRewardItem::goNone)
        .Add("text_count", &StageRewardItem::text_count)
        .Add("goComplete", &StageRewardItem::goComplete)
        .Add("goStarReward", &StageRewardItem::goStarReward)
        .Add("goStar", &StageRewardItem::goStar);
}

namespace {

using null_safe::Show;

// Finds the picture through the tank's table row, whose imageStr names the sprite in the atlas. A
// missing controller, table or row ends in the same logged error and a null result; `where` serves
// only that message.
std::shared_ptr<const engine::Sprite> TankSprite(int tankType, const std::string& where) {
    const DataTable* table =
        TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
    const TankBaseData* row = table != nullptr ? table->GetTankData(tankType) : nullptr;
    if (row == nullptr) {
        engine::Log::Error("StageRewardItem '" + where + "': no tank row " +
                           std::to_string(tankType) + " for a tank reward");
        return nullptr;
    }
    return CustomUtils::Utils::GetImageInAtlas("TanksAtlas", row->imageStr);
}

}  // namespace

void StageRewardItem::Init(int listIndex, std::optional<RewardItem> item, int star, bool isResult) {
    _listindex = listIndex;
    // The single stars are left as they were here: they sit out while the badge is hidden and are
    // set again when a reward next shows it.
    if (!item.has_value()) {
        Show(goNone, true);
        if (rewardImg != nullptr) {
            rewardImg->SetEnabled(false);
        }
        if (text_count != nullptr) {
            text_count->SetText("");
        }
        Show(goComplete, false);
        Show(goStarReward, false);
        return;
    }

    Show(goNone, false);
    // The plain number is the default text; the gold and piece cases below replace it.
    std::string count = std::to_string(item->value);
    // Icons are drawn at different sizes: each is shown with its longest side this long (the
    // result popup's frames are larger, and so are its icons; a tank's picture more so).
    float box = isResult ? kResultIconBox : kIconBox;
    std::shared_ptr<const engine::Sprite> sprite;
    switch (item->type) {
        case ConstValue::ITEM_TYPE::GOLD:
            sprite = CustomUtils::Utils::GetImageInAtlas("CommonUIAtlas", "common_icon_gold");
            count = CustomUtils::Utils::GetBalanceString(count);
            break;
        case ConstValue::ITEM_TYPE::REDJAM:
            sprite = CustomUtils::Utils::GetImageInAtlas("CommonUIAtlas", "common_icon_gem");
            break;
        case ConstValue::ITEM_TYPE::PIECE:
            // Tank kinds count from 0 but the piece icons from 1, so tankType 0 takes
            // "common_icon_piece_tank1".
            sprite = CustomUtils::Utils::GetImageInAtlas(
                "CommonUIAtlas", "common_icon_piece_tank" + std::to_string(item->tankType + 1));
            // A piece reward may be a range: value 3 with valueMax 5 reads "3~5", while 3 with 3
            // reads just "3".
            if (item->value != item->valueMax) {
                count = std::to_string(item->value) + "~" + std::to_string(item->valueMax);
            }
            break;
        case ConstValue::ITEM_TYPE::FUEL:
            sprite = CustomUtils::Utils::GetImageInAtlas("CommonUIAtlas", "common_icon_oil");
            break;
        case ConstValue::ITEM_TYPE::TANK:
            sprite = TankSprite(item->tankType, GetObject().Path());
            box = isResult ? kResultTankBox : kTankBox;
            break;
    }
    if (text_count != nullptr) {
        text_count->SetText(count);
    }
    if (rewardImg != nullptr) {
        rewardImg->SetEnabled(true);
        rewardImg->SetSprite(sprite);
        // The order matters: the native size comes from the sprite just set, and the scale below
        // is worked out from that size. A 200 x 150 icon with a box of 100 gets scale 0.5 and
        // shows as 100 x 75, keeping its proportions. A missing or zero-sized rect falls back to
        // scale 1, which avoids a division by zero.
        rewardImg->SetNativeSize();
        const engine::LayoutRect* rect = engine::LayoutRect::Of(rewardImg->GetObject());
        const float longest = rect != nullptr ? std::max(rect->Size().x, rect->Size().y) : 0;
        const float scale = longest > 0 ? box / longest : 1;
        rewardImg->GetTransform().SetLocalScale({scale, scale, scale});
    } else {
        engine::Log::Error("StageRewardItem '" + GetObject().Path() + "': no reward image");
    }

    // starIndex i is earned by a clear with i + 1 stars, so a best of `star` earned 0..star-1.
    Show(goComplete, item->starIndex >= 0 && item->starIndex < star);
    // Indices 0 to 2 stand for one to three stars; a reward with any other index has no star
    // condition and so gets neither the badge nor the earned mark.
    const bool starReward = item->starIndex >= 0 && item->starIndex <= 2;
    Show(goStarReward, starReward);
    if (starReward) {
        for (std::size_t i = 0; i < goStar.size(); ++i) {
            // Star i lights up to and including starIndex: index 1 shows stars 0 and 1 and hides
            // star 2.
            Show(goStar[i], static_cast<int>(i) <= item->starIndex);
        }
    }
}
