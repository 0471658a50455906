// The game's fixed numbers (economy, fuel, decks, shop limits, battle timing, colours) and the
// small enumerations that name scenes, canvas layers, statistics, reward items and sale kinds.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

struct ConstValue {
    ConstValue() = delete;

    enum class SCENENAME : std::int32_t { IntroScene = 0, WorldScene = 1, MainScene = 2 };
    enum class SORTLAYER_ORDER : std::int32_t {
        BgCanvas = 0,
        TankCanvas = 1,
        DamageTextCanvas = 2,
        UICanvas = 3,
        TankDragCanvas = 4,
        PopupCanvas = 5,
    };
    // Not the attack kind of a tank kind: the tables use the top-level BULLET_TYPE.
    enum class BULLET_TYPE : std::int32_t {
        NORMAL = 0,
        SPLASH = 1,
        MOVE_DECREASE = 2,
        CONTINUOUS = 3,
        MINE = 4,
        SATELLITE = 5,
        NONE = 6,
    };
    enum class TANK_INFO_TYPE : std::int32_t {
        ATTACK = 0,
        DISTANCE = 1,
        CRITICAL = 2,
        SPEED = 3,
        ACCURACY = 4,
        AREA = 5,
    };
    enum class ITEM_TYPE : std::int32_t { GOLD = 0, REDJAM = 1, PIECE = 2, FUEL = 3, TANK = 4 };
    enum class SHOP_SALE_TYPE : std::int32_t { GEM = 0, GOLD = 1, PIECE = 2, RANDOM_PIECE = 3 };

    static constexpr std::array<std::string_view, 14> TankNameArray = {
        "cannon", "bow",  "wood", "multi",  "shield",    "bolt",  "rocket",
        "ice",    "mine", "dual", "poison", "satellite", "laser", "wind",
    };
    // Its length is also the most reinforcements one tank kind can get in one battle.
    static constexpr std::array<std::int32_t, 3> ReinforceFee = {100000, 200000, 300000};
    static constexpr std::int32_t TOTAL_TANK_COUNT = 14;
    static constexpr engine::Color DISABLE_COLOR = {1.0f, 1.0f, 1.0f, 0.4f};
    static constexpr engine::Color UPPERCOLOR = {58 / 255.0f, 252 / 255.0f, 50 / 255.0f, 1.0f};
    static constexpr engine::Color LOWERCOLOR = {233 / 255.0f, 9 / 255.0f, 12 / 255.0f, 1.0f};
    static constexpr std::int32_t STAGE_STAR_COUNT = 3;
    static constexpr std::int32_t STAGECOUNT_EACHWORLD = 20;
    static constexpr std::int32_t WORLDMAP_PATTERN = 5;
    static constexpr std::int32_t MONSTER_KILL_GOLD = 1100;
    static constexpr std::int32_t REFUND_AMOUNT = 5000;
    static constexpr std::int32_t REFUND_ = 5000;
    static constexpr std::int32_t TANK_SIZE = 150;
    static constexpr std::int32_t FUEL_MAX = 50;
    static constexpr std::int32_t FUEL_CHARGE_TIME = 360;
    static constexpr std::int32_t FUEL_VALUE_PER_STAGE = 5;
    static constexpr std::int32_t INVEN_DECK_MAX = 5;
    static constexpr std::int32_t GAMESTART_DECK_LIMIT = 6;
    static constexpr std::int32_t FUEL_SHOP_GEM_PRICE = 100;
    static constexpr std::int32_t FUEL_SHOP_GEM_CHARGE = 30;
    static constexpr std::int32_t FUEL_SHOP_ADS_CHARGE = 5;
    static constexpr std::int32_t FUEL_SHOP_ADS_DAYLIMIT = 5;
    static constexpr std::int32_t FUEL_SHOP_ADS_TIMELIMIT = 10;
    static constexpr std::int32_t START_BALANCE = 100000;
    static constexpr std::int32_t START_REDGEM = 500;
    static constexpr std::array<std::int32_t, 6> INIT_INVEN_TANK_INDEX = {0, 1, 2, 3, 4, 5};
    static constexpr std::int32_t DAILY_REWARD_MAX = 3;
    static constexpr std::int32_t EACH_BLOCK_SIZE = 144;
    static constexpr std::int32_t SHOP_ADS_RESET_TIME = 12;
    static constexpr std::int32_t SHOP_GEM_COUNT = 100;
    static constexpr std::int32_t SHOP_ADS_DAYLIMIT = 3;
    static constexpr std::int32_t SHOP_ADS_TIMELIMIT = 15;
    static constexpr std::int32_t FREE_TANKCOUNT = 7;
    static constexpr std::int32_t MAX_MERGE = 7;
    static constexpr float MOSTER_APPEAR_TIME = 60.0f;
    static constexpr float PLAYTIME_STEP_2 = 70.0f;
    static constexpr float PLAYTIME_STEP_3 = 80.0f;
    static constexpr float PLAYTIME = 90.0f;

    /// The member's name, which is also the name of the scene to load ("WorldScene"); empty for
    /// a value outside the enumeration.
    [[nodiscard]] static std::string_view NameOf(SCENENAME value);
    /// The member's name, which is also the canvas's sorting layer and scene object name.
    [[nodiscard]] static std::string_view NameOf(SORTLAYER_ORDER value);
    /// The member's name, shown as the title of a statistic row.
    [[nodiscard]] static std::string_view NameOf(TANK_INFO_TYPE value);
};
