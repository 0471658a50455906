// One stage of the table "StageData": its chapter, experience, the monsters that appear with
// their levels, the first-time star rewards and the rewards of every win.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class TableRow;

struct StageData {
    std::int32_t stageIndex = 0;  // key; from 0
    std::int32_t chapter = 0;     // from 1; key of the world-map table
    std::int32_t stageExp = 0;
    std::vector<std::int16_t> appearEnemy;  // monster indexes
    std::vector<std::int16_t> enemyLevel;   // level of each entry of appearEnemy
    std::int64_t rewardGold_star1 = 0;
    std::int32_t rewardGem_star2 = 0;
    std::int32_t rewardPiece_star3 = 0;  // RewardPieceData index; 0 for none
    std::int32_t rewardTank_star3 = 0;   // tank kind when rewardPiece_star3 is 0; 0 for none
    std::int64_t rewardGold_Clear = 0;
    std::int32_t rewardPiece_Clear = 0;  // RewardPieceData index; 0 for none

    /// The level listed for the first appearance of `monsterIndex`; -1 when it does not appear
    /// (or has no level listed).
    [[nodiscard]] int GetEnemyLevel(int monsterIndex) const;

    [[nodiscard]] static std::optional<StageData> Read(TableRow& row);
};
