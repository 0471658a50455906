// Stage results over the preferences store, and the highest player level.
#include "game/player/UserInfo.h"

#include <algorithm>

#include "game/player/PlayerPrefsData.h"
#include "game/player/PlayerTables.h"
#include "game/player/StageClearText.h"

// Holds the stage results in memory, filled from the preferences store on construction and looked
// up from there. Saving changes the map first and then rewrites the whole stored text from it, so
// the stored results must already be merged in or they would be lost.
UserInfo::UserInfo() {
    _clearedStage = 0;
    GetAllStageInfo();
    if (const DataTable* tables = PlayerTables("UserInfo")) {
        for (const auto& [level, row] : tables->dic_LevelData) {
            _maxLevel = std::max(_maxLevel, level);
        }
    }
}

void UserInfo::GetAllStageInfo() {
    const std::string text = PlayerPrefsData::GetStringData(ePlayerPrefsData::STAGE_CLEAR, "");
    // Merging again later cannot undo a result set in memory, because entries already in the map
    // win.
    StageClearText::Merge(text, _stageClearInfo, _clearedStage);
}

void UserInfo::SaveStageClearInfo(int stageNum, int starCnt) {
    _stageClearInfo.insert_or_assign(stageNum, starCnt);
    PlayerPrefsData::SetStringData(ePlayerPrefsData::STAGE_CLEAR,
                                   StageClearText::Write(_stageClearInfo));
    _clearedStage = std::max(_clearedStage, stageNum);
}

int UserInfo::GetStageClearCount(int stageNum) const {
    const int* stars = _stageClearInfo.find(stageNum);
    // -1 keeps a stage without a result apart from one stored with 0 stars.
    return stars != nullptr ? *stars : -1;
}

void UserInfo::TankLevelUp(int tankIndex, UPGRADE_TYPE upgradeType) {
    if (TankLevelInfo* info = _myTankInfo.find(tankIndex)) {
        info->TankLevelUp(upgradeType);
    }
}
