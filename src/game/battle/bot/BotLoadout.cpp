// Putting a bot loadout into the player's inventory.
#include "game/battle/bot/BotLoadout.h"

#include <algorithm>

#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/InvenData.h"
#include "game/player/SaveData.h"

namespace {

// Checks a requested deck and tank level against the loaded tables and the inventory, then writes
// them into the inventory. Every check comes before the first write, so a rejected loadout leaves
// levels, ownership and deck 0 as they were. A new check belongs above the level loop to keep that
// true.
constexpr std::size_t kDeckSize = 6;

// The highest level of the piece table (its rows are the levels from 2 on).
int HighestLevel(const DataTable& tables) {
    // Level 1 has no row of its own, so the search starts there; an empty table then allows level
    // 1 only.
    int highest = 1;
    for (const auto& [level, row] : tables.dic_PieceLevelData) {
        highest = std::max(highest, level);
    }
    return highest;
}

}  // namespace

bool BotLoadout::Apply(std::string& error) const {
    const DataTable* tables =
        TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
    InvenData* inventory = SaveData::invenData.get();
    if (tables == nullptr || inventory == nullptr) {
        error = "the tables and the inventory are not loaded";
        return false;
    }
    if (!deck.empty()) {
        if (deck.size() != kDeckSize) {
            error = "a deck holds " + std::to_string(kDeckSize) + " kinds, not " +
                    std::to_string(deck.size());
            return false;
        }
        for (std::size_t i = 0; i < deck.size(); ++i) {
            // The kind must be in both: the inventory entry is dereferenced without a test when it
            // is marked as owned further down.
            if (tables->dic_TankBaseData.find(deck[i]) == nullptr ||
                inventory->tanklist.find(deck[i]) == nullptr) {
                error = "the tank table has no kind " + std::to_string(deck[i]);
                return false;
            }
            // Searches only the slots before i. In a deck starting 3, 5, 3, slot 2 finds the 3 of
            // slot 0 and fails, while slot 0 itself searches an empty range.
            if (std::find(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(i), deck[i]) !=
                deck.begin() + static_cast<std::ptrdiff_t>(i)) {
                error = "kind " + std::to_string(deck[i]) + " is twice in the deck";
                return false;
            }
        }
    }
    if (tankLevel) {
        const int highest = HighestLevel(*tables);
        if (*tankLevel < 1 || *tankLevel > highest) {
            error = "a tank level is from 1 to " + std::to_string(highest) + ", not " +
                    std::to_string(*tankLevel);
            return false;
        }
        for (auto& [kind, entry] : inventory->tanklist) {
            entry->level = *tankLevel;
        }
    }
    if (!deck.empty()) {
        for (const int kind : deck) {
            (*inventory->tanklist.find(kind))->isGain = true;
        }
        // An existing deck 0 is overwritten in place; the insert serves an inventory that has no
        // deck 0 yet.
        if (std::vector<int>* first = inventory->decklist.find(0)) {
            *first = deck;
        } else {
            inventory->decklist.insert(0, deck);
        }
    }
    return true;
}
