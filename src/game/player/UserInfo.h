// The in-memory view of the player's stage results (stars per stage, the highest stage with a
// result) kept in the preferences store under STAGE_CLEAR, and the highest player level.
#pragma once

#include <string>

#include "engine/core/OrderedMap.h"
#include "game/player/TankLevelInfo.h"

class UserInfo {
  public:
    using UPGRADE_TYPE = TankUpgradeType;

    /// Reads the stage results from the preferences store and the highest level from the level
    /// table (0 when the table is empty or not loaded).
    UserInfo();

    /// Creates the map when missing and merges the stored STAGE_CLEAR text into it (a stage
    /// already in the map keeps its entry).
    void GetAllStageInfo();
    /// Sets the stars of `stageNum` (adding it when missing), stores every result and raises
    /// clearedStage to `stageNum` when it is higher. Stores whatever it is given.
    void SaveStageClearInfo(int stageNum, int starCnt);
    /// The stars of `stageNum`, or -1 when the stage has no result.
    [[nodiscard]] int GetStageClearCount(int stageNum) const;
    /// Raises one in-battle level of kind `tankIndex`; nothing when the kind has no entry.
    void TankLevelUp(int tankIndex, UPGRADE_TYPE upgradeType);
    /// Nothing: the results are stored by SaveStageClearInfo.
    void SaveUserInfo() {}
    /// Nothing.
    void GetTankInfo() {}

    [[nodiscard]] const std::string& userName() const { return _username; }
    [[nodiscard]] const engine::OrderedMap<int, int>& stageClearInfo() const {
        return _stageClearInfo;
    }
    /// The highest stage number with a result; 0 also when there is none (ask
    /// GetStageClearCount(0) to tell the two apart).
    [[nodiscard]] int clearedStage() const { return _clearedStage; }
    [[nodiscard]] int maxLevel() const { return _maxLevel; }

  private:
    [[nodiscard]] const engine::OrderedMap<int, TankLevelInfo>& myTankInfo() const {
        return _myTankInfo;
    }

    std::string _username;
    engine::OrderedMap<int, TankLevelInfo> _myTankInfo;
    engine::OrderedMap<int, int> _stageClearInfo;
    int _clearedStage = 0;
    int _maxLevel = 0;
};
