// One tank kind of the table "TankBaseData": its attack kind, target rules, skill figures,
// attack figures and growth per level, sprite, sounds and text keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/data/GameEnums.h"

class TableRow;

struct TankBaseData {
    std::int32_t tankindex = 0;  // key; the tank kind number
    std::string tankName;
    TANKTYPE tanktype = TANKTYPE::NONE;
    BULLET_TYPE bulletTypeA = BULLET_TYPE::NORMAL;
    float Skill_First = 0;    // skill value at level 1
    float Skill_LevelUp = 0;  // per tank level
    float Skill_Merge = 0;    // per merge level
    float Skill_PowerUp = 0;  // per in-battle reinforcement
    std::int32_t continuousTime = 0;
    float during = 0;  // effect duration in seconds
    std::int32_t SplashRange = 0;
    E_TARGET_TYPE PriorityTargetA = E_TARGET_TYPE::NEAREST;
    E_PRIORITY_TARGET PriorityTargetB = E_PRIORITY_TARGET::TERRIER;
    SERCHING_TARGET SearchingTarget = SERCHING_TARGET::ONE_TARGET;
    std::int32_t baseAttack = 0;  // at tank level 1
    std::int32_t baseRange = 0;
    std::int32_t baseSpeed = 0;  // at tank level 1; the attack interval derives from it
    std::int32_t Attack_LevelUp = 0;
    std::int32_t Attack_Merge = 0;    // percent per merge level
    std::int32_t Attack_PowerUp = 0;  // percent per reinforcement
    float increaseSpeed = 0;          // speed value gained per tank level
    std::string imageStr;
    std::string fire_sound;      // "none" for no sound
    std::string explosionSound;  // "-" for no sound
    std::string target_txt;
    std::string story_txt;
    std::string skill_txt;
    std::string name_txt;

    /// The record in one table row; nullopt when a cell is missing or of the wrong kind (the
    /// problems are recorded by `row`).
    [[nodiscard]] static std::optional<TankBaseData> Read(TableRow& row);
};
