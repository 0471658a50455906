// An enemy slot: the front picture from the chapter's monster atlas and the air/ground mark.
#include "game/screens/StageMonsterItem.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/data/DataTable.h"
#include "game/data/MonsterData.h"
#include "game/data/StageData.h"
#include "game/data/TableController.h"
#include "game/screens/Popup_Stage.h"
#include "game/ui/Utils.h"

// Shows one enemy kind of the current stage, or an empty mark. Init turns the list position into
// an enemy number through the stage's appearEnemy, looks that number up in the monster table and
// takes the pictures from the atlases; when the stage, position or enemy is missing, ShowEmpty
// sets the opposite look. Both paths set the mark and both images, so a slot can be reused for
// another stage.
MB_REGISTER_COMPONENT(StageMonsterItem, &StageMonsterItem::DescribeFields);

void StageMonsterItem::DescribeFields(engine::ComponentFields<StageMonsterItem>& fields) {
    fields.Add("monsterImg", &StageMonsterItem::monsterImg)
        .Add("goNone", &StageMonsterItem::goNone)
        .Add("monsterTypeImg", &StageMonsterItem::monsterTypeImg);
}

void StageMonsterItem::Init(int listIndex) {
    _listindex = listIndex;
    const StageData* stage = Popup_Stage::CurStage();
    // The stage check comes first because the size is read through the pointer. A position past
    // the list is an ordinary gap and is not logged, unlike the unknown enemy below.
    if (stage == nullptr || listIndex < 0 ||
        listIndex >= static_cast<int>(stage->appearEnemy.size())) {
        ShowEmpty();
        return;
    }
    const DataTable* table =
        TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
    const int enemyIndex = stage->appearEnemy[static_cast<std::size_t>(listIndex)];
    // A table that is not loaded ends in the same branch as an unknown enemy: logged and shown as
    // empty.
    const MonsterData* enemy = table != nullptr ? table->GetEnemies(enemyIndex) : nullptr;
    if (enemy == nullptr) {
        engine::Log::Error("StageMonsterItem '" + GetObject().Path() + "': stage " +
                           std::to_string(stage->stageIndex) + " lists enemy " +
                           std::to_string(enemyIndex) + ", which the monster table lacks");
        ShowEmpty();
        return;
    }
    if (goNone != nullptr) {
        goNone->SetActive(false);
    }
    if (monsterImg != nullptr) {
        monsterImg->SetEnabled(true);
        // In chapter 2 an enemy named "Bug" takes "enemy_Bug_front_1" from the atlas
        // "Monsters_chapter2".
        monsterImg->SetSprite(
            CustomUtils::Utils::GetImageInAtlas("Monsters_chapter" + std::to_string(stage->chapter),
                                                "enemy_" + enemy->Name + "_front_1"));
    }
    if (monsterTypeImg != nullptr) {
        monsterTypeImg->SetEnabled(true);
        monsterTypeImg->SetSprite(CustomUtils::Utils::GetImageInAtlas(
            "CommonUIAtlas", enemy->bFlying ? "common_icon_air" : "common_icon_ground"));
    }
}

void StageMonsterItem::ShowEmpty() {
    if (goNone != nullptr) {
        goNone->SetActive(true);
    }
    if (monsterImg != nullptr) {
        monsterImg->SetEnabled(false);
    }
    if (monsterTypeImg != nullptr) {
        monsterTypeImg->SetEnabled(false);
    }
}
