// The enumerations that the static tables and the combat code share: a tank kind's attack kind,
// which enemies it engages, and how it picks and keeps targets.
#pragma once

#include <cstdint>

// The attack kind of a tank kind (tank table column "bulletTypeA", bullet table "BulletType").
enum class BULLET_TYPE : std::int32_t {
    NORMAL = 0,
    NONE = 1,
    MOVE_DECREASE = 2,
    CONTINUOUS = 3,
    MINE = 4,
    SATELLITE = 5,
    REPEAT_ATTACK = 6,
    DISTANCE = 7,
    AIR_ADD = 8,
    WIND = 9,
    RIGIDSHOT = 10,
    BUFF_ATTACK = 11,
    ATTACKSPEED = 12,
};

// Which enemy units a tank kind can engage: ground units only, or flying units as well.
enum class TANKTYPE : std::int32_t { NONE = 0, ENEMY_TERRIER = 1, ENEMY_FLY = 2 };

// The tables store NONE as the number 99.
enum class SERCHING_TARGET : std::int32_t { ONE_TARGET = 0, KEEP_SEARCHING = 1, NONE = 99 };

enum class E_TARGET_TYPE : std::int32_t {
    NEAREST = 0,
    FARTHEST = 1,
    CUR_LOW_HP = 2,
    CUR_HIGH_HP = 3,
    BASE_LOW_HP = 4,
    BASE_HIGH_HP = 5,
};

// The tables store NONE as the number 99.
enum class E_PRIORITY_TARGET : std::int32_t { TERRIER = 0, FLY = 1, NONE = 99 };
