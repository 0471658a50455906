// The tanks a bot battle is played with: the kinds of deck 0 and the level of every kind, so
// that any battle can be played again from the command line (--deck, --tank-level).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct BotLoadout {
    /// Kinds that make up deck 0 (owned for the battle), in slot order; empty keeps the saved deck.
    std::vector<int> deck;
    /// The upgrade level of every kind; nullopt keeps the saved levels.
    std::optional<int> tankLevel;

    /// Puts the loadout into the loaded inventory (in memory only). False with `error` set when
    /// the deck is not six different kinds of the tank table or the level is not one the piece
    /// table knows; nothing changes then.
    [[nodiscard]] bool Apply(std::string& error) const;
};
