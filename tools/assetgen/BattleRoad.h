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
    /// `assetsDir`/Scenes/MainScene.json. Problems are printed (naming the file) and give
    /// nullopt: a background without its road would mislead the player.
    [[nodiscard]] static std::optional<BattleRoad> Read(const std::filesystem::path& assetsDir);
};

}  // namespace assetgen
