// The simulator's player profiles.
#include "game/sim/CampaignProfile.h"

std::optional<CampaignProfile> CampaignProfile::Named(const std::string& name) {
    CampaignProfile profile;
    profile.name = name;
    if (name == "free") {
        // Plays whenever the fuel has refilled (50 fuel take five hours) and upgrades everything.
        profile.sittings = {7, 12, 17, 22};
    } else if (name == "fair") {
        profile.sittings = {8, 20};
    } else if (name == "frugal") {
        profile.sittings = {8, 20};
        profile.deckOnlyUpgrades = true;
        profile.goldReserve = 100000;
    } else if (name == "starter") {
        profile.sittings = {8, 20};
        profile.deckOnlyUpgrades = true;
        profile.starterDeckOnly = true;
    } else {
        return std::nullopt;
    }
    return profile;
}

std::vector<std::string> CampaignProfile::Names() {
    return {"free", "fair", "frugal", "starter"};
}
