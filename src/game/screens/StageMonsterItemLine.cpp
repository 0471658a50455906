// An enemy line: which of its three slots show.
#include "game/screens/StageMonsterItemLine.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/data/ConstValue.h"
#include "game/data/StageData.h"
#include "game/screens/Popup_Stage.h"
#include "game/screens/StageMonsterItem.h"

// Lays one line of the current stage's enemy list over its slots. Init stores the line number and
// SetMonsterItem works from it, reading the stage afresh, so it can run again after the stage
// changes.
MB_REGISTER_COMPONENT(StageMonsterItemLine, &StageMonsterItemLine::DescribeFields);

void StageMonsterItemLine::DescribeFields(engine::ComponentFields<StageMonsterItemLine>& fields) {
    fields.Add("monster", &StageMonsterItemLine::monster);
}

void StageMonsterItemLine::Init(Popup_Stage* stage, int line) {
    _popupStage = stage;
    _lineIdx = line;
    SetMonsterItem();
}

void StageMonsterItemLine::SetMonsterItem() {
    const StageData* stage = Popup_Stage::CurStage();
    const int count = stage != nullptr ? static_cast<int>(stage->appearEnemy.size()) : 0;
    for (int k = 0; k < static_cast<int>(monster.size()); ++k) {
        StageMonsterItem* slot = monster[static_cast<std::size_t>(k)];
        if (slot == nullptr) {
            // k still advances past a missing slot, so the slots after it keep their own
            // positions.
            continue;
        }
        const int p = _lineIdx * Popup_Stage::LineItemMax + k;
        // Without a stage the count is 0, and only positions under the limit show, as empty marks.
        const bool shown = p < ConstValue::GAMESTART_DECK_LIMIT || p < count;
        slot->GetObject().SetActive(shown);
        if (shown) {
            slot->Init(p);
        }
    }
}
