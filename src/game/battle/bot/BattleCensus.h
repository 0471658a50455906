// What a battle scene holds, counted: the figures that must not grow when a battle is played
// again and again (the soak benchmark and the replay tests compare them).
#pragma once

#include <cstddef>
#include <string>

namespace engine {
class Engine;
}  // namespace engine

struct BattleCensus {
    std::size_t sceneObjects = 0;   // every object of every loaded scene, inactive ones included
    std::size_t components = 0;     // every component on those objects
    std::size_t tankRecords = 0;    // the grid's tank records
    std::size_t laserMovers = 0;    // the grid's laser movers
    std::size_t pooledBullets = 0;  // objects under the grid's bullet area

    /// Counts what `engine`'s loaded scenes hold now.
    [[nodiscard]] static BattleCensus Take(const engine::Engine& engine);

    /// "objects 812, components 2301, ..." for a log line or a failed check.
    [[nodiscard]] std::string ToString() const;

    bool operator==(const BattleCensus&) const = default;
};
