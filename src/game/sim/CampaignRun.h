// One player's campaign, played in this process with the real game: the world's rules between
// battles (fuel and its recharge on the calendar clock, the daily gift, upgrades, the deck) and
// the real battle, played by the bot, which pays its rewards as it does for a player.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/sim/CampaignProfile.h"

namespace engine {
class Engine;
class FakeClock;
}  // namespace engine

// Design. The player sits down at the profile's hours of each day. At each sitting the fuel
// recharges by the clock, the daily gift is claimed when it is due, the six best owned kinds
// (highest level, then the table's order) go into deck 0 and every upgrade the pieces and gold
// allow is bought; then the player plays the next uncleared stage, retrying it after a loss,
// until the fuel is spent, upgrading again after each battle. A stage cleared without the three
// stars that would give a new tank kind is played again first, a few times at most; after three
// losses in a row on a new stage the player plays the stage before it between two tries. Each
// battle moves the clock on by its length. A battle is one JSON object (see Battle::ToJson); the
// run ends when the last stage asked for is cleared or the days are over.
class CampaignRun {
  public:
    struct Battle {
        int day = 0;      // from 0
        int sitting = 0;  // from 0, within the day
        int stage = 0;    // from 1
        int chapter = 0;
        int attempt = 0;      // from 1: tries of this stage so far, this one included
        bool replay = false;  // a cleared stage played again (three-star tank, or farming)
        bool win = false;
        int stars = 0;
        std::vector<int> deck;
        std::vector<int> deckLevels;
        std::int64_t gold = 0;         // saved gold after the battle and the upgrades that followed
        std::int64_t goldEarned = 0;   // gold the battle and its rewards paid in
        std::int64_t upgradeGold = 0;  // gold spent on upgrades since the last battle
        nlohmann::ordered_json tanks;

        [[nodiscard]] nlohmann::ordered_json ToJson() const;
        static Battle FromJson(const nlohmann::json& line);
    };

    struct Settings {
        CampaignProfile profile;
        int days = 30;
        int stages = 60;  // the last stage to clear
        std::uint64_t seed = 1;
    };

    CampaignRun(engine::Engine& engine, engine::FakeClock& clock, Settings settings);

    /// Plays the campaign; `onBattle` hears of each battle as it ends. False (logged) when a
    /// battle could not be played.
    bool Play(const std::function<void(const Battle&)>& onBattle);

  private:
    void ChooseDeck();
    std::int64_t BuyUpgrades();
    void ClaimDailyGift();
    [[nodiscard]] int NextStage() const;
    /// A cleared stage whose three stars would give a tank kind not owned yet, while it has
    /// been replayed fewer than kMaxReplays times; 0 when there is none.
    [[nodiscard]] int ReplayStage() const;

    static constexpr int kMaxReplays = 3;
    /// Losses in a row on a new stage after which the player wins pieces and gold on the stage
    /// before it, once between each two further tries.
    static constexpr int kFarmAfter = 3;

    engine::Engine& _engine;
    engine::FakeClock& _clock;
    Settings _settings;
    std::map<int, int> _replays;  // stage -> times replayed for its three-star tank
    bool _farmNext = false;
};
