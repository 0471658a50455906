// The player's tank collection (ownership, levels, pieces per tank kind) and five decks of tank
// kinds; saved to "/InvenData.bin" on every change.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "game/player/InvenTankData.h"

// Entries are held by shared pointer so that an entry handed out by GetInvenData stays where it
// is while other kinds are added. Deck numbers that do not exist are logged and change nothing.
class InvenData {
  public:
    using TankList = engine::OrderedMap<int, std::shared_ptr<InvenTankData>>;
    using DeckList = engine::OrderedMap<int, std::vector<int>>;

    int version = 0;
    TankList tanklist;  // tank kind -> entry, in the order added
    DeckList decklist;  // deck number 0..4 -> tank kinds in slot order

    /// First-run contents: every kind of the tank table at level 1, the starter kinds owned,
    /// five decks with deck 0 holding every owned kind. Needs the loaded tables.
    InvenData();
    /// Fills the first-run contents (called by the constructor).
    void InvenDataSet();

    /// The deck holds 6 kinds or more; a deck that does not exist is an error (logged, false).
    [[nodiscard]] bool isDeckMax(int deck) const;
    /// The deck exists and holds tank kind `index`.
    [[nodiscard]] bool GetDeckInOut(int deck, int index) const;
    /// The kind in slot `index` of the deck, or -1.
    [[nodiscard]] int GetTableIndexOfDeck(int deck, int index) const;
    /// The entry of the kind in slot `index` of the deck, or nullptr.
    [[nodiscard]] const InvenTankData* GetInvenDataOfDeck(int deck, int index) const;
    /// The entry of kind `tankindex` when the deck holds it, or nullptr.
    [[nodiscard]] const InvenTankData* GetInvenDataOfDeck2(int deck, int tankindex) const;

    /// Appends the kind to the deck (no length or duplicate check); saves.
    void AddDeckTank(int deck, int tankIndex);
    /// Removes the first occurrence of the kind from the deck and saves; nothing when absent.
    void DelectDeckTank(int deck, int tankIndex);
    /// On a full deck replaces slot `slotindex` (when it exists), otherwise appends; saves.
    void ChangeDeckTank(int deck, int slotindex, int tankIndex);

    /// The entry of kind `index`, or nullptr. The entry lives as long as this record.
    [[nodiscard]] const InvenTankData* GetInvenData(int index) const;
    /// Owns kind `index` (adding its entry when the tank table has the kind); saves.
    void GainTank(int index);
    /// Adds pieces to an existing entry (ownership unchanged); saves.
    void GainTankPiece(int index, int piece);
    /// Pieces for the next level: -1 without entry, 0 at the highest level.
    [[nodiscard]] int GetNextLevelPiece(int index) const;
    /// Gold for the next level: -1 without entry, 0 at the highest level.
    [[nodiscard]] std::int64_t GetNextLevelPrice(int index) const;
    /// Pays pieces and gold for the next level; false (nothing changed) when it cannot.
    bool UpgradeLevel(int index);

  private:
    [[nodiscard]] const std::vector<int>* Deck(int deck) const;
    std::vector<int>* Deck(int deck, const char* operation);
    [[nodiscard]] InvenTankData* Entry(int index) const;
};
