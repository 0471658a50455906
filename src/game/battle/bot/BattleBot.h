// The battle bot: plays one battle with the player's own controls (the random-tank button, the
// reinforce buttons and dragging equal tanks onto each other), all through the input driver.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/InputDriver.h"
#include "game/battle/bot/BotPlacement.h"

namespace engine {
class Engine;
}  // namespace engine
class TankBlock;

// Design. The bot looks at what the player would see (the grid, the tanks' kinds and levels, the
// balance and prices on the HUD, the battle report of the details view) and acts only through
// engine::InputDriver, one action at a time: it waits until the driver's queue has been played
// and a short pause has passed. Its choice order: merge the lowest equal pair (onto the better
// placed of the two), else move a tank into a free cell where it does more (BotPlacement: range
// where the enemies pass, buffing tanks beside the shooting ones), else buy a tank into a free
// cell, else reinforce the kind that has dealt the most damage. Like a careful
// player it keeps most of its saved gold: it spends what the battle earns and a small allowance
// (see Reserve), since what a won battle spends comes out of the wallet. Everything it reads is
// deterministic, so a seed and a stage give the same battle.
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
        nlohmann::ordered_json tanks = nlohmann::ordered_json::array();  // the battle report

        /// One JSON line with every field.
        [[nodiscard]] std::string ToJson() const;
    };

    /// Frames the bot waits after each action before choosing the next.
    static constexpr int kPauseFrames = 6;
    /// Steps of a merge drag (one pointer move per frame).
    static constexpr int kDragSteps = 6;
    /// The most of the saved gold a battle may spend beyond what it earns.
    static constexpr std::int64_t kMaxAllowance = 50000;

    /// The balance the bot keeps when the battle starts with `savedGold`: all of it but a
    /// quarter, and at most kMaxAllowance less. A won battle keeps what it did not spend.
    [[nodiscard]] static std::int64_t Reserve(std::int64_t savedGold);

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
    [[nodiscard]] int moves() const { return _moves; }

  private:
    [[nodiscard]] bool Affords(std::int64_t price) const;
    bool TryMerge();
    bool TryPlace();
    /// Presses the tank of `from`, drags it to `to` and lets go, as a finger would; false when
    /// either cell is off the screen.
    bool Drag(const TankBlock& from, const TankBlock& to);
    bool TryPurchase();
    /// The placement of the battle's grid, made when first needed; nullptr before the grid and
    /// the enemies' way are there.
    [[nodiscard]] const BotPlacement* Placement();
    /// What the grid holds now, cell by cell in AllBlocks order; nullopt while a cell is
    /// neither empty nor holding a settled tank (a merge or move in progress).
    [[nodiscard]] std::optional<BotPlacement::Layout> CurrentLayout() const;
    bool TryReinforce();

    engine::InputDriver _driver;
    std::optional<std::int64_t> _reserve;  // set from the balance when play starts
    int _wait = 0;
    int _purchases = 0;
    int _merges = 0;
    int _reinforcements = 0;
    int _moves = 0;
    std::optional<BotPlacement> _placement;
};
