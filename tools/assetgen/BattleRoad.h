// The enemies' road of the battle scene, read from the scene's way points, so that the road the
// backgrounds draw is always the loop the enemies walk.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "Image.h"

namespace assetgen {

struct BattleRoad {
    /// The loop's way points in canvas units from the screen's centre, y up, in walking order.
    std::vector<Vec2> loop;
    /// Where the enemies appear (on the loop).
    Vec2 start;

    /// Reads the children of "EnemyWay" and the object "WayStart" under "MainCanvas" in
    /// `assetsDir`/Scenes/MainScene.json; an empty road (no loop) when there is no such file.
    /// Problems in the file are printed (naming it) and give nullopt: a background with a road
    /// the enemies do not walk would mislead the player.
    [[nodiscard]] static std::optional<BattleRoad> Read(const std::filesystem::path& assetsDir);
};

}  // namespace assetgen
