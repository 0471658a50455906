// The kinds of player the campaign simulator plays: when they sit down to play, what they spend
// their gold on and which tanks they take into battle.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CampaignProfile {
    std::string name;
    /// Hours of the day (local) at which the player sits down and plays until the fuel is out.
    std::vector<int> sittings;
    /// Upgrades only the kinds in the deck (else every owned kind, deck kinds first).
    bool deckOnlyUpgrades = false;
    /// Gold kept back from upgrades (a frugal player saves for the shop and hard stages).
    long long goldReserve = 0;
    /// Plays the six starter kinds whatever else the player owns.
    bool starterDeckOnly = false;

    /// free, fair, frugal or starter; nullopt for another name.
    static std::optional<CampaignProfile> Named(const std::string& name);
    /// The names Named knows, for the usage line.
    static std::vector<std::string> Names();
};
