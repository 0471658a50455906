// The skill value of a tank from its row, level, merge level and reinforcements.
#include "game/combat/TankSkillValue.h"

#include "game/app/MainController.h"
#include "game/battle/GameController.h"
#include "game/combat/TankInfo.h"
#include "game/player/InvenData.h"
#include "game/player/SaveData.h"

// Sums a base and three steps, for level, merges and reinforcements, each multiplied by its own
// column of the row. The level comes from the selected deck, the merges from the record and the
// reinforcements from the running battle, or 0 without one. The bullet type decides the base
// column and the scale.
float TankSkillValue::GetBuffValue(const TankInfo* tankInfo) {
    if (tankInfo == nullptr || SaveData::invenData == nullptr) {
        return 0;
    }
    const TankBaseData& row = tankInfo->tankBaseData;
    // Without the app shell (tools, tests) the first deck counts as the selected one.
    const int deck =
        MainController::instance != nullptr ? MainController::instance->selectedDeck : 0;
    const InvenTankData* entry = SaveData::invenData->GetInvenDataOfDeck2(deck, row.tankindex);
    if (entry == nullptr) {
        return 0;
    }
    // Level 1 is the starting point and adds nothing; level 4 adds three steps.
    const int levelSteps = entry->level - 1;
    const int merges = tankInfo->tankMergeLv;
    const int reinforcements = GameController::instance != nullptr
                                   ? GameController::instance->GetTankReinforceValue(row.tankindex)
                                   : 0;
    switch (row.bulletTypeA) {
        case BULLET_TYPE::DISTANCE:
        case BULLET_TYPE::AIR_ADD:
        case BULLET_TYPE::RIGIDSHOT:
        case BULLET_TYPE::BUFF_ATTACK: {
            // The columns are percentages here: 20 first, 2 per level at level 4 and 5 per merge
            // after one merge give 0.20 + 0.06 + 0.05 = 0.31. Each term is narrowed to float
            // before the sum, so regrouping may change the last digits.
            const auto first = static_cast<float>(static_cast<double>(row.Skill_First) * 0.01);
            const auto level =
                static_cast<float>(levelSteps * static_cast<double>(row.Skill_LevelUp) * 0.01);
            const auto merge =
                static_cast<float>(merges * static_cast<double>(row.Skill_Merge) * 0.01);
            const auto power =
                static_cast<float>(static_cast<double>(row.Skill_PowerUp) * 0.01 * reinforcements);
            return first + level + merge + power;
        }
        case BULLET_TYPE::MOVE_DECREASE:
        case BULLET_TYPE::SATELLITE:
        case BULLET_TYPE::WIND:
            // The base is `during`, because WindTank uses Skill_First as its tornado interval.
            return row.during + row.Skill_LevelUp * static_cast<float>(levelSteps) +
                   row.Skill_Merge * static_cast<float>(merges) +
                   row.Skill_PowerUp * static_cast<float>(reinforcements);
        default:
            return row.Skill_First + row.Skill_LevelUp * static_cast<float>(levelSteps) +
                   row.Skill_Merge * static_cast<float>(merges) +
                   row.Skill_PowerUp * static_cast<float>(reinforcements);
    }
}
