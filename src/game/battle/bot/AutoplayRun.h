// One battle played by the bot in the headless program: start the stage, let the bot play until
// the battle has a result, print that result as one JSON line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

#include "game/battle/bot/BotLoadout.h"

namespace engine {
class Engine;
}  // namespace engine

class AutoplayRun {
  public:
    /// Frames after which a battle that has not ended counts as a failed run (a 90 s battle
    /// takes about 5600 frames at 60 per second).
    static constexpr int kFrameLimit = 20000;

    /// Plays stage `stage` (from 1) with deck 0, after `loadout` has been put into the
    /// inventory, on the game that `engine` has started up (the intro scene loaded), with the
    /// battle's generator seeded with `seed`. Writes the result line to `out` and returns 0;
    /// 1 (logged) when the loadout is refused, the stage could not start or the battle did not
    /// end.
    static int Run(engine::Engine& engine, int stage, std::uint64_t seed, const BotLoadout& loadout,
                   std::ostream& out);

    /// A copy of the data folder's files in a new temporary folder, so that a bot run leaves
    /// the player's saves as they were and two runs from the same folder play alike. The
    /// folder's name carries this process's id; copies left by runs whose process is gone
    /// (crashed or killed) are removed first. nullopt (logged) when the copy could not be made.
    static std::optional<std::filesystem::path> ScratchCopy(const std::filesystem::path& folder);
    /// Removes the scratch copies in `temp` whose process is no longer running; returns how
    /// many went.
    static int SweepLeftovers(const std::filesystem::path& temp);
};
