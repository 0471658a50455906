// Reading a stage from its table row, and the level of a monster in it.
#include "game/data/StageData.h"

#include "game/data/TableRow.h"

int StageData::GetEnemyLevel(int monsterIndex) const {
    for (std::size_t i = 0; i < appearEnemy.size(); ++i) {
        if (appearEnemy[i] == monsterIndex) {
            // A shorter level list is a data fault; answer as for an absent monster.
            return i < enemyLevel.size() ? enemyLevel[i] : -1;
        }
    }
    return -1;
}

std::optional<StageData> StageData::Read(TableRow& row) {
    StageData d;
    row.Int("stage", d.stageIndex);
    row.Int("chapter", d.chapter);
    row.Int("stageExp", d.stageExp);
    row.Int16List("appearEnemy", d.appearEnemy);
    row.Int16List("Enemylevel", d.enemyLevel);
    row.DecimalText("oneStar_gold", d.rewardGold_star1);
    row.Int("twoStar_gem", d.rewardGem_star2);
    row.Int("threeStar_piece", d.rewardPiece_star3);
    row.Int("threeStar_tank", d.rewardTank_star3);
    row.DecimalText("clearReward_gold", d.rewardGold_Clear);
    row.Int("clearReward_piece", d.rewardPiece_Clear);
    if (!row.Ok()) {
        return std::nullopt;
    }
    return d;
}
