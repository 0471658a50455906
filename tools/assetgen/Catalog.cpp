// The fixed names. The interface list holds the names the game's code uses (buttons of the
// battle HUD and world map, reward and currency icons, unit-kind marks) and the pieces the
// scene and popup templates are made of.
#include "Catalog.h"

namespace assetgen::catalog {

std::string MonstersAtlas(int chapter) {
    return "Monsters_chapter" + std::to_string(chapter);
}

std::string TankSprite(std::string_view kind, std::string_view facing) {
    return "unit_" + std::string(kind) + "_" + std::string(facing);
}

std::string MonsterSprite(std::string_view name, std::string_view facing, int frame) {
    return "enemy_" + std::string(name) + "_" + std::string(facing) + "_" + std::to_string(frame);
}

std::string BulletSprite(int tankIndex) {
    return "bullet_" + std::to_string(tankIndex);
}

std::string StageBackground(int chapter, int k) {
    return "Bg/stage" + std::to_string(chapter) + "_" + std::to_string(k);
}

std::string WorldPageBackground(int page) {
    return "Bg/world_" + std::to_string(page);
}

const std::vector<std::string>& CommonUiSprites() {
    static const std::vector<std::string> names = {
        // Buttons named by the code.
        "common_button_blue_square2", "common_button_red_square2", "common_button_gray_square",
        "common_button_darkgray_square", "common_button_blue_circle2", "common_button_gray_circle",
        // More button faces for templates.
        "common_button_green_square2", "common_button_yellow_square2",
        // Currency, reward and unit-kind icons named by the code.
        "common_icon_gold", "common_icon_gem", "common_icon_oil", "common_icon_piece",
        "common_icon_air", "common_icon_ground",
        // Icons for the templates' buttons and marks.
        "common_icon_lock", "common_icon_close", "common_icon_setting", "common_icon_guide",
        "common_icon_gift", "common_icon_leaderboard", "common_icon_shop", "common_icon_inven",
        "common_icon_world", "common_icon_music", "common_icon_sound", "common_icon_pause",
        "common_icon_play", "common_icon_ad", "common_icon_refund", "common_icon_random",
        "common_icon_upgrade", "common_icon_check", "common_icon_exp", "common_icon_clock",
        "common_icon_back",
        // Panels, frames, bars and marks.
        "common_panel", "common_panel_dark", "common_panel_header", "common_frame",
        "common_frame_select", "common_bar_bg", "common_bar_fill", "common_slider_handle",
        "common_toggle_on", "common_toggle_off", "common_star", "common_star_empty",
        "common_noti_dot", "common_cell", "common_range", "common_select", "common_class_bg",
        "common_cloud", "common_white", "common_shadow", "common_block",
        // The leaderboard's board and the local advert.
        "common_medal_gold", "common_medal_silver", "common_medal_bronze", "common_board_row",
        "common_ad_burst"};
    return names;
}

std::string PieceIcon(int tankIndex) {
    return "common_icon_piece_tank" + std::to_string(tankIndex + 1);
}

const std::vector<std::string>& EffectSprites() {
    static const std::vector<std::string> names = {
        "fx_smoke", "fx_sparkle", "fx_buff", "fx_tornado", "fx_ghost",  "fx_glow",
        "fx_star",  "fx_ring",    "fx_hit",  "fx_spark",   "fx_levelup"};
    return names;
}

std::string ExplosionSprite(std::string_view kind) {
    return "fx_explosion_" + std::string(kind);
}

std::string TankSound(std::string_view name) {
    return "Sound/Effect/BulletFire/" + std::string(name);
}

std::string InterfaceSound(std::string_view name) {
    return "Sound/Effect/UI/" + std::string(name);
}

std::string Music(std::string_view name) {
    return "Sound/Bgm/" + std::string(name);
}

}  // namespace assetgen::catalog
