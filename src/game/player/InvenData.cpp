// The inventory and deck operations.
#include "game/player/InvenData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "game/data/ConstValue.h"
#include "game/player/BaseData.h"
#include "game/player/PlayerTables.h"
#include "game/player/SaveData.h"

namespace {

// Builds the first-run collection and applies changes to it. Nearly everything rests on two
// lookups, Entry for a tank kind and Deck for a deck number, which give nullptr when nothing is
// found. The changing operations check first, then alter the maps in memory and finish with
// SaveData::Save_InvenData, so a refused request returns without saving. Upgrades also draw on the
// level table for the cost and on SaveData::baseData for the gold.
void LogNoDeck(const char* operation, int deck) {
    engine::Log::Error("InvenData." + std::string(operation) + ": there is no deck " +
                       std::to_string(deck));
}

// The piece-table row for the level after `level`, or nullptr at the highest level.
const PieceData* NextLevelRow(int level) {
    const DataTable* tables = PlayerTables("InvenData");
    // The test for the largest int comes before the lookup because level + 1 would overflow there,
    // which is undefined for a signed int. Unloaded tables give the same nullptr as the highest
    // level.
    if (tables == nullptr || level == std::numeric_limits<int>::max()) {
        return nullptr;
    }
    return tables->dic_PieceLevelData.find(level + 1);
}

}  // namespace

InvenData::InvenData() {
    version = SaveData::version;
    InvenDataSet();
}

void InvenData::InvenDataSet() {
    // Both maps are emptied first, so a repeated call starts over instead of mixing with older
    // entries. Without tables the tank list stays empty, but the decks are still created below.
    tanklist.clear();
    decklist.clear();
    if (const DataTable* tables = PlayerTables("InvenData")) {
        for (const auto& [kind, row] : tables->dic_TankBaseData) {
            auto entry = std::make_shared<InvenTankData>();
            entry->tableIndex = kind;
            entry->level = 1;
            const auto& starters = ConstValue::INIT_INVEN_TANK_INDEX;
            entry->isGain = std::find(starters.begin(), starters.end(), kind) != starters.end();
            tanklist.insert(kind, std::move(entry));
        }
    }
    for (int deck = 0; deck < ConstValue::INVEN_DECK_MAX; ++deck) {
        decklist.insert(deck, {});
    }
    // Deck 0 is filled from the finished tank list, so its slots follow the order of that list.
    // Nothing is saved here.
    std::vector<int>& first = decklist[0];
    for (const auto& [kind, entry] : tanklist) {
        if (entry->isGain) {
            first.push_back(kind);
        }
    }
}

const std::vector<int>* InvenData::Deck(int deck) const {
    return decklist.find(deck);
}

// Unlike the const overload, which stays silent, this one logs a missing deck under the caller's
// operation name. The caller still has to handle nullptr.
std::vector<int>* InvenData::Deck(int deck, const char* operation) {
    std::vector<int>* found = decklist.find(deck);
    if (found == nullptr) {
        LogNoDeck(operation, deck);
    }
    return found;
}

// Although const, this hands out a mutable entry, since constness of the map does not reach
// through the shared pointer. GainTank, GainTankPiece and UpgradeLevel change entries this way.
InvenTankData* InvenData::Entry(int index) const {
    const auto* found = tanklist.find(index);
    return found != nullptr ? found->get() : nullptr;
}

bool InvenData::isDeckMax(int deck) const {
    const std::vector<int>* tanks = Deck(deck);
    if (tanks == nullptr) {
        LogNoDeck("isDeckMax", deck);
        return false;
    }
    // The test is "at least", not "equal", because AddDeckTank has no length check and can take a
    // deck past the limit.
    return static_cast<int>(tanks->size()) >= ConstValue::GAMESTART_DECK_LIMIT;
}

bool InvenData::GetDeckInOut(int deck, int index) const {
    const std::vector<int>* tanks = Deck(deck);
    return tanks != nullptr && std::find(tanks->begin(), tanks->end(), index) != tanks->end();
}

int InvenData::GetTableIndexOfDeck(int deck, int index) const {
    const std::vector<int>* tanks = Deck(deck);
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index. With three kinds in the deck, slots 0 to 2 are valid and 3 returns -1.
    if (tanks == nullptr || index < 0 || index >= static_cast<int>(tanks->size())) {
        return -1;
    }
    return (*tanks)[static_cast<std::size_t>(index)];
}

const InvenTankData* InvenData::GetInvenDataOfDeck(int deck, int index) const {
    const std::vector<int>* tanks = Deck(deck);
    if (tanks == nullptr || index < 0 || index >= static_cast<int>(tanks->size())) {
        return nullptr;
    }
    // The result can still be nullptr for a valid slot, when the deck names a kind that has no
    // entry.
    return Entry((*tanks)[static_cast<std::size_t>(index)]);
}

const InvenTankData* InvenData::GetInvenDataOfDeck2(int deck, int tankindex) const {
    return GetDeckInOut(deck, tankindex) ? Entry(tankindex) : nullptr;
}

void InvenData::AddDeckTank(int deck, int tankIndex) {
    std::vector<int>* tanks = Deck(deck, "AddDeckTank");
    if (tanks == nullptr) {
        return;
    }
    tanks->push_back(tankIndex);
    SaveData::Save_InvenData();
}

void InvenData::DelectDeckTank(int deck, int tankIndex) {
    std::vector<int>* tanks = decklist.find(deck);
    if (tanks == nullptr) {
        return;
    }
    const auto found = std::find(tanks->begin(), tanks->end(), tankIndex);
    if (found == tanks->end()) {
        return;
    }
    // Erasing closes the gap, so later slots move down by one: removing 4 from 4, 7, 4 leaves 7,
    // 4.
    tanks->erase(found);
    SaveData::Save_InvenData();
}

void InvenData::ChangeDeckTank(int deck, int slotindex, int tankIndex) {
    std::vector<int>* tanks = Deck(deck, "ChangeDeckTank");
    if (tanks == nullptr) {
        return;
    }
    // Replacement needs both a full deck and an existing slot. With three kinds and a limit of
    // six, slotindex 1 is ignored and the kind becomes the fourth.
    if (isDeckMax(deck) && slotindex >= 0 && slotindex < static_cast<int>(tanks->size())) {
        (*tanks)[static_cast<std::size_t>(slotindex)] = tankIndex;
    } else {
        tanks->push_back(tankIndex);
    }
    SaveData::Save_InvenData();
}

const InvenTankData* InvenData::GetInvenData(int index) const {
    return Entry(index);
}

void InvenData::GainTank(int index) {
    // An existing entry only has its flag set, so the level and pieces collected before ownership
    // are kept.
    if (InvenTankData* entry = Entry(index)) {
        entry->isGain = true;
    } else {
        const DataTable* tables = PlayerTables("InvenData.GainTank");
        if (tables == nullptr || !tables->dic_TankBaseData.contains(index)) {
            return;
        }
        auto added = std::make_shared<InvenTankData>();
        added->tableIndex = index;
        added->isGain = true;
        added->level = 1;
        tanklist.insert(index, std::move(added));
    }
    SaveData::Save_InvenData();
}

void InvenData::GainTankPiece(int index, int piece) {
    InvenTankData* entry = Entry(index);
    if (entry == nullptr) {
        return;
    }
    // The sums are made in 64 bits so that an overflow can be seen: 2147483647 plus 1 gives
    // 2147483648, which is above kMax and refused. Both sums are checked before either field is
    // written, so the two counts change together or not at all.
    const std::int64_t total = std::int64_t{entry->totalPiece} + piece;
    const std::int64_t remain = std::int64_t{entry->remainPiece} + piece;
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    if (total < kMin || total > kMax || remain < kMin || remain > kMax) {
        engine::Log::Error("InvenData.GainTankPiece: " + std::to_string(piece) +
                           " pieces for kind " + std::to_string(index) +
                           " do not fit the piece counts; refused");
        return;
    }
    entry->totalPiece = static_cast<int>(total);
    entry->remainPiece = static_cast<int>(remain);
    SaveData::Save_InvenData();
}

int InvenData::GetNextLevelPiece(int index) const {
    const InvenTankData* entry = Entry(index);
    if (entry == nullptr) {
        return -1;
    }
    const PieceData* row = NextLevelRow(entry->level);
    // 0 stands for "no next row", so callers must not read it as a free upgrade; UpgradeLevel
    // relies on the price to tell.
    return row != nullptr ? row->piece : 0;
}

std::int64_t InvenData::GetNextLevelPrice(int index) const {
    const InvenTankData* entry = Entry(index);
    if (entry == nullptr) {
        return -1;
    }
    const PieceData* row = NextLevelRow(entry->level);
    return row != nullptr ? row->price : 0;
}

bool InvenData::UpgradeLevel(int index) {
    InvenTankData* entry = Entry(index);
    if (entry == nullptr) {
        return false;
    }
    const int pieces = GetNextLevelPiece(index);
    if (entry->remainPiece < pieces) {
        return false;
    }
    const std::int64_t price = GetNextLevelPrice(index);
    // This is what stops an upgrade at the highest level: the piece cost there is 0 and passes the
    // check above, but the price is 0 too.
    if (price <= 0) {
        return false;
    }
    // Gold is charged last among the checks, because nothing after it can refuse. If SetGold
    // returns false, pieces and level are still untouched.
    if (SaveData::baseData == nullptr || !SaveData::baseData->SetGold(-price)) {
        return false;
    }
    // With 10 pieces held and a cost of 4 pieces and 500 gold, SetGold receives -500, 6 pieces
    // remain and level 2 becomes 3. totalPiece keeps its value.
    entry->remainPiece -= pieces;
    ++entry->level;
    SaveData::Save_InvenData();
    return true;
}
