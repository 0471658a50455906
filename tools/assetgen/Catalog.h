// Every fixed resource name the game asks for (atlases, sprite name patterns, backgrounds,
// interface and effect sprites, sounds, fonts), in one place. Names that depend on the tables
// (tank kinds, monsters, chapters, sounds of the tank table) are built from these patterns.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen::catalog {

// Atlases, loaded as "Atlases/<name>".
inline constexpr std::string_view kTanksAtlas = "TanksAtlas";
inline constexpr std::string_view kBulletsAtlas = "Bullets";
inline constexpr std::string_view kCommonUiAtlas = "CommonUIAtlas";
inline constexpr std::string_view kEffectsAtlas = "Effects";
/// "Monsters_chapter{c}".
[[nodiscard]] std::string MonstersAtlas(int chapter);

/// Tank facings as the sprite names spell them, and the turn of each from the drawing's own
/// upward-pointing weapon (degrees clockwise): "back" points up the screen, "front" down.
struct Facing {
    std::string_view name;
    float turnDeg;
};
inline constexpr std::array<Facing, 4> kTankFacings = {
    {{"left", 270.0f}, {"front", 180.0f}, {"right", 90.0f}, {"back", 0.0f}}};
/// "unit_{name}_{facing}".
[[nodiscard]] std::string TankSprite(std::string_view kind, std::string_view facing);

/// Monster facings: "front" walks down the screen towards the player, "back" up.
inline constexpr std::array<std::string_view, 4> kMonsterFacings = {"front", "back", "left",
                                                                    "right"};
inline constexpr int kWalkFrames = 3;
/// The monster name of the kill ghost, in every chapter's atlas (front frames only).
inline constexpr std::string_view kGhostName = "Ghost";
/// "enemy_{name}_{facing}_{frame}", frame from 1.
[[nodiscard]] std::string MonsterSprite(std::string_view name, std::string_view facing, int frame);

/// "bullet_{kind}".
[[nodiscard]] std::string BulletSprite(int tankIndex);

/// Battle backgrounds "Bg/stage{chapter}_{k}", k = 1..kStageBackgrounds (the picture changes
/// as the battle runs late).
inline constexpr int kStageBackgrounds = 3;
[[nodiscard]] std::string StageBackground(int chapter, int k);
/// World map page backgrounds "Bg/world_{page}", page = the row position in the world map table.
[[nodiscard]] std::string WorldPageBackground(int page);

/// Interface sprites of "CommonUIAtlas": the buttons and icons the game's code names, and the
/// panels, frames and marks its templates use.
[[nodiscard]] const std::vector<std::string>& CommonUiSprites();
/// "common_icon_piece_tank{k}" for tank kind k - 1.
[[nodiscard]] std::string PieceIcon(int tankIndex);

/// Particle and effect sprites of "Effects" besides the per-kind explosions.
[[nodiscard]] const std::vector<std::string>& EffectSprites();
/// "fx_explosion_{kind}", one look per tank kind.
[[nodiscard]] std::string ExplosionSprite(std::string_view kind);

/// Tank fire and hit sounds: "Sound/Effect/BulletFire/{name}".
[[nodiscard]] std::string TankSound(std::string_view name);
/// The tank table's words for "no sound".
inline constexpr std::string_view kNoFireSound = "none";
inline constexpr std::string_view kNoHitSound = "-";
/// The wind tank's tornado.
inline constexpr std::string_view kWindSound =
    "Sound/Effect/BulletFire/23934 spooky wind blow-full";
/// Interface effects, in the order of the effect sound list: "Sound/Effect/UI/{name}".
inline constexpr std::array<std::string_view, 7> kInterfaceSounds = {
    "ButtonClick", "TankSeat", "CountDown", "LevelUp", "Reward", "StageClear", "StageFail"};
[[nodiscard]] std::string InterfaceSound(std::string_view name);
/// Music loops, in the order of the music list: "Sound/Bgm/{name}".
inline constexpr std::array<std::string_view, 5> kMusic = {"Intro", "World", "Phase1", "Phase2",
                                                           "Phase3"};
[[nodiscard]] std::string Music(std::string_view name);

/// Fonts copied into the build: "Fonts/<file name>".
inline constexpr std::string_view kFontFolder = "Fonts";

}  // namespace assetgen::catalog
