// The battle bot: plays one battle with the player's own controls (the random-tank button, the
// reinforce buttons and dragging equal tanks onto each other), all through the input driver.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/InputDriver.h"

namespace engine {
class Engine;
}  // namespace engine

// Design. The bot looks at what the player would see (the grid, the tanks' kinds and levels, the
// balance and prices on the HUD) and acts only through engine::InputDriver, one action at a
// time: it waits until the driver's queue has been played and a short pause has passed. Its
// choice order: merge the lowest equal pair, else buy a tank into a free cell, else reinforce
// the kind with the most tanks on the grid. Everything it reads is deterministic, so a seed and
// a stage give the same battle.
class BattleBot {
  public:
    /// What a finished battle left behind.
    struct Report {
        int stage = 0;
        std::uint64_t seed = 0;
        bool win = false;
        int stars = 0;
        float endTime = 0;
        int kills = 0;
        std::vector<std::int64_t> result;  // the five values of a win; empty for a loss
        std::int64_t goldBefore = 0;
        std::int64_t goldAfter = 0;
        int fuelBefore = 0;
        int fuelAfter = 0;

        /// One JSON line with every field.
        [[nodiscard]] std::string ToJson() const;
    };

    /// Frames the bot waits after each action before choosing the next.
    static constexpr int kPauseFrames = 6;
    /// Steps of a merge drag (one pointer move per frame).
    static constexpr int kDragSteps = 6;

    explicit BattleBot(engine::Engine& engine);

    /// Chooses and queues the next action when the battle is in play and the last action has
    /// been played; call once before each frame.
    void Step();
    /// The battle has a result (won or lost).
    [[nodiscard]] bool Finished() const;
    /// Actions queued so far, by kind.
    [[nodiscard]] int purchases() const { return _purchases; }
    [[nodiscard]] int merges() const { return _merges; }
    [[nodiscard]] int reinforcements() const { return _reinforcements; }

  private:
    bool TryMerge();
    bool TryPurchase();
    bool TryReinforce();

    engine::InputDriver _driver;
    int _wait = 0;
    int _purchases = 0;
    int _merges = 0;
    int _reinforcements = 0;
};
