// A reward line: its three slots from the stage's reward list and best clear.
#include "game/screens/StageRewardItemLine.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/app/MainController.h"
#include "game/data/StageData.h"
#include "game/player/UserInfo.h"
#include "game/screens/Popup_Stage.h"
#include "game/screens/StageRewardItem.h"

// Spreads one line's share of a reward list over the line's slots. Init stores the popup, the line
// number and the list, then SetRewardItem reads the current stage and the player's best clear and
// hands each slot its reward.
MB_REGISTER_COMPONENT(StageRewardItemLine, &StageRewardItemLine::DescribeFields);

void StageRewardItemLine::DescribeFields(engine::ComponentFields<StageRewardItemLine>& fields) {
    fields.Add("reward", &StageRewardItemLine::reward);
}

void StageRewardItemLine::Init(Popup_Stage* stage, int line, std::vector<RewardItem> item) {
    _popupStage = stage;
    _lineIdx = line;
    // The line keeps its own list, so SetRewardItem can run again later without being given the
    // rewards anew.
    _item = std::move(item);
    SetRewardItem();
}

void StageRewardItemLine::SetRewardItem() {
    const StageData* stage = Popup_Stage::CurStage();
    const UserInfo* user =
        MainController::instance != nullptr ? MainController::instance->userInfo() : nullptr;
    // With no current stage or no user, -1 counts as never cleared, so no reward is marked as
    // earned.
    const int star =
        stage != nullptr && user != nullptr ? user->GetStageClearCount(stage->stageIndex) : -1;
    for (int k = 0; k < static_cast<int>(reward.size()); ++k) {
        StageRewardItem* slot = reward[static_cast<std::size_t>(k)];
        if (slot == nullptr) {
            continue;
        }
        slot->GetObject().SetActive(true);
        const int p = _lineIdx * Popup_Stage::LineItemMax + k;
        std::optional<RewardItem> item;
        if (p >= 0 && p < static_cast<int>(_item.size())) {
            item = _item[static_cast<std::size_t>(p)];
        }
        slot->Init(p, item, star, false);
    }
}
