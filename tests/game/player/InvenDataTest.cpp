// The inventory: a new player's kinds and decks, deck rules, pieces, upgrades paid with gold,
// and deck numbers that do not exist.
#include "game/player/InvenData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTest.h"
#include "engine/core/Log.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts a new player's game for each test, so gold is 100000 and the saved file already exists
// when a test takes its first copy of it.
class InvenDataTest : public player_test::PlayerTest {
  protected:
    InvenDataTest() {
        Start();
        inven = SaveData::invenData.get();
    }

    // Returns a lone -99 for a deck that does not exist, so that a missing deck cannot pass for an
    // empty one.
    [[nodiscard]] std::vector<int> DeckOf(int deck) const {
        const std::vector<int>* tanks = inven->decklist.find(deck);
        return tanks ? *tanks : std::vector<int>{-99};
    }

    // Borrowed from SaveData::invenData. A test that goes on using it after Restart() must fetch
    // it again.
    InvenData* inven = nullptr;
};

TEST_F(InvenDataTest, ANewPlayerOwnsTheStarterKindsInAFullFirstDeck) {
    ASSERT_EQ(inven->tanklist.size(), 8u);
    for (int kind = 0; kind < 8; ++kind) {
        const InvenTankData* entry = inven->GetInvenData(kind);
        ASSERT_NE(entry, nullptr) << kind;
        // Kinds 6 and 7 have entries without being owned, so finding an entry does not mean that
        // the player has the tank.
        EXPECT_EQ(entry->isGain, kind < 6) << kind;
        EXPECT_EQ(entry->level, 1);
        EXPECT_EQ(entry->tableIndex, kind);
    }
    EXPECT_THAT(DeckOf(0), ElementsAre(0, 1, 2, 3, 4, 5));
    EXPECT_TRUE(inven->isDeckMax(0));
    for (int deck = 1; deck < 5; ++deck) {
        EXPECT_THAT(DeckOf(deck), IsEmpty()) << deck;
        EXPECT_FALSE(inven->isDeckMax(deck));
    }
    EXPECT_EQ(inven->decklist.size(), 5u);
}

TEST_F(InvenDataTest, DeckQueries) {
    // The second argument is a slot, counted from 0. A slot past the end, a negative one, an empty
    // deck and an unknown deck all give -1.
    EXPECT_EQ(inven->GetTableIndexOfDeck(0, 2), 2);
    EXPECT_EQ(inven->GetTableIndexOfDeck(0, 6), -1);
    EXPECT_EQ(inven->GetTableIndexOfDeck(0, -1), -1);
    EXPECT_EQ(inven->GetTableIndexOfDeck(1, 0), -1);
    EXPECT_EQ(inven->GetTableIndexOfDeck(9, 0), -1);
    // Here the second argument is a kind and not a slot. The starter deck holds kind n in slot n,
    // so the numbers look alike.
    EXPECT_TRUE(inven->GetDeckInOut(0, 5));
    EXPECT_FALSE(inven->GetDeckInOut(0, 6));
    EXPECT_FALSE(inven->GetDeckInOut(9, 0));
    EXPECT_EQ(inven->GetInvenDataOfDeck(0, 3), inven->GetInvenData(3));
    EXPECT_EQ(inven->GetInvenDataOfDeck(0, 6), nullptr);
    EXPECT_EQ(inven->GetInvenDataOfDeck2(0, 4), inven->GetInvenData(4));
    EXPECT_EQ(inven->GetInvenDataOfDeck2(0, 7), nullptr);
    EXPECT_EQ(inven->GetInvenDataOfDeck2(1, 4), nullptr);

    // A deck may name a kind that has no inventory entry.
    inven->AddDeckTank(1, 42);
    EXPECT_EQ(inven->GetTableIndexOfDeck(1, 0), 42);
    // A valid index from the deck therefore does not promise an entry, and callers have to expect
    // null.
    EXPECT_EQ(inven->GetInvenDataOfDeck(1, 0), nullptr);
    EXPECT_EQ(inven->GetInvenDataOfDeck2(1, 42), nullptr);
}

TEST_F(InvenDataTest, ChangeDeckTankAppendsUnlessTheDeckIsFull) {
    for (int kind : {0, 1, 2, 3}) {
        inven->AddDeckTank(1, kind);
    }
    inven->ChangeDeckTank(1, 2, 7);  // 4 kinds: appended whatever the slot
    EXPECT_THAT(DeckOf(1), ElementsAre(0, 1, 2, 3, 7));
    inven->ChangeDeckTank(0, 2, 7);  // full: slot 2 replaced
    EXPECT_THAT(DeckOf(0), ElementsAre(0, 1, 7, 3, 4, 5));
    // Being full does not stop an append, so the deck grows to seven kinds. Callers that want to
    // keep to six must check first.
    inven->ChangeDeckTank(0, 6, 6);  // full, but no slot 6: appended
    EXPECT_THAT(DeckOf(0), ElementsAre(0, 1, 7, 3, 4, 5, 6));

    // No save is called here, so the changes can only come back if the deck operations wrote them.
    Restart();
    inven = SaveData::invenData.get();
    EXPECT_THAT(DeckOf(0), ElementsAre(0, 1, 7, 3, 4, 5, 6));
    EXPECT_THAT(DeckOf(1), ElementsAre(0, 1, 2, 3, 7));
}

// AddDeckTank accepts a kind twice, so the deck is 3, 1, 3 and removing 3 once leaves 1, 3.
TEST_F(InvenDataTest, RemovingAKindTakesItsFirstOccurrenceOnly) {
    inven->AddDeckTank(2, 3);
    inven->AddDeckTank(2, 1);
    inven->AddDeckTank(2, 3);
    const std::string before = RawOf("InvenData.bin");
    inven->DelectDeckTank(2, 5);  // not in the deck: nothing, not even a save
    inven->DelectDeckTank(8, 5);
    EXPECT_EQ(RawOf("InvenData.bin"), before);
    inven->DelectDeckTank(2, 3);
    EXPECT_THAT(DeckOf(2), ElementsAre(1, 3));
}

// Valid decks are 0 to 4. Adding to deck 5 must not create it, and each of the three calls logs
// one line.
TEST_F(InvenDataTest, DeckNumbersThatDoNotExistAreLoggedAndChangeNothing) {
    const std::string before = RawOf("InvenData.bin");
    engine::ScopedLogCapture log;
    EXPECT_FALSE(inven->isDeckMax(5));
    inven->AddDeckTank(5, 1);
    inven->ChangeDeckTank(-1, 0, 1);
    EXPECT_EQ(log.Lines().size(), 3u) << log.Text();
    EXPECT_EQ(inven->decklist.size(), 5u);
    EXPECT_EQ(RawOf("InvenData.bin"), before);
}

TEST_F(InvenDataTest, GainingTanksAndPieces) {
    inven->GainTankPiece(7, 5);
    const InvenTankData* seven = inven->GetInvenData(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_FALSE(seven->isGain);  // pieces do not make a kind owned
    EXPECT_EQ(seven->remainPiece, 5);
    EXPECT_EQ(seven->totalPiece, 5);
    inven->GainTank(7);
    // The pointer taken before GainTank sees the change, because the entry is updated in place.
    EXPECT_TRUE(seven->isGain);
    EXPECT_THAT(DeckOf(0), ElementsAre(0, 1, 2, 3, 4, 5));  // no deck is changed

    const std::string before = RawOf("InvenData.bin");
    inven->GainTank(99);  // in neither the inventory nor the tank table
    inven->GainTankPiece(99, 3);
    EXPECT_EQ(inven->GetInvenData(99), nullptr);
    EXPECT_EQ(RawOf("InvenData.bin"), before);
}

// Adds 32 kinds to the first 8, enough to make a growing container move its storage. Pointers
// handed out by GetInvenData must stay valid all the same.
TEST_F(InvenDataTest, AKindNewToTheTableIsAddedOnGainAndEarlierEntriesStayPut) {
    const InvenTankData* zero = inven->GetInvenData(0);
    for (int kind = 8; kind < 40; ++kind) {
        TankBaseData row;
        row.tankindex = kind;
        // The row has to be in the tank table before the gain, since a kind known to neither table
        // nor inventory is ignored.
        table.dic_TankBaseData.insert(kind, row);
        inven->GainTank(kind);
    }
    EXPECT_EQ(inven->GetInvenData(0), zero);
    EXPECT_EQ(zero->tableIndex, 0);
    ASSERT_NE(inven->GetInvenData(39), nullptr);
    EXPECT_TRUE(inven->GetInvenData(39)->isGain);
    EXPECT_EQ(inven->GetInvenData(39)->level, 1);
    Restart();
    EXPECT_EQ(SaveData::invenData->tanklist.size(), 40u);
}

// The fixture's steps to levels 2, 3, 4 cost 10, 20, 30 pieces and 1000, 2000, 3000 gold.
TEST_F(InvenDataTest, NextLevelCostsComeFromThePieceTable) {
    EXPECT_EQ(inven->GetNextLevelPiece(0), 10);
    EXPECT_EQ(inven->GetNextLevelPrice(0), 1000);
    // An unknown kind gives -1, while 0 below means that the highest level is reached and not that
    // the step is free.
    EXPECT_EQ(inven->GetNextLevelPiece(99), -1);
    EXPECT_EQ(inven->GetNextLevelPrice(99), -1);
    SaveData::invenData->tanklist.find(1)->get()->level = 4;
    EXPECT_EQ(inven->GetNextLevelPiece(1), 0);
    EXPECT_EQ(inven->GetNextLevelPrice(1), 0);
}

TEST_F(InvenDataTest, UpgradeWithExactlyThePiecesPaysPiecesAndGold) {
    inven->GainTankPiece(0, 10);
    EXPECT_TRUE(inven->UpgradeLevel(0));
    const InvenTankData* zero = inven->GetInvenData(0);
    EXPECT_EQ(zero->level, 2);
    // Paying lowers remainPiece only; totalPiece keeps counting what was ever gained.
    EXPECT_EQ(zero->remainPiece, 0);
    EXPECT_EQ(zero->totalPiece, 10);
    EXPECT_EQ(SaveData::baseData->curGold, 99000);

    // The upgrade touches two records, and both the level and the gold must have reached their
    // files.
    Restart();
    EXPECT_EQ(SaveData::invenData->GetInvenData(0)->level, 2);
    EXPECT_EQ(SaveData::baseData->curGold, 99000);
}

TEST_F(InvenDataTest, UpgradesThatCannotBePaidChangeNothing) {
    // Too few pieces.
    inven->GainTankPiece(1, 9);
    EXPECT_FALSE(inven->UpgradeLevel(1));
    // The highest level, with many pieces.
    inven->GainTankPiece(2, 500);
    // At level 4 the next step costs 0 pieces and 0 gold, which 500 pieces would cover, so the top
    // level needs a refusal of its own.
    SaveData::invenData->tanklist.find(2)->get()->level = 4;
    EXPECT_FALSE(inven->UpgradeLevel(2));
    // Not enough gold.
    inven->GainTankPiece(3, 10);
    // Leaves 500 gold against a price of 1000, while the 10 pieces are exactly enough.
    ASSERT_TRUE(SaveData::baseData->SetGold(-99500));
    EXPECT_FALSE(inven->UpgradeLevel(3));
    // No entry.
    EXPECT_FALSE(inven->UpgradeLevel(99));

    EXPECT_EQ(inven->GetInvenData(1)->level, 1);
    EXPECT_EQ(inven->GetInvenData(1)->remainPiece, 9);
    EXPECT_EQ(inven->GetInvenData(2)->remainPiece, 500);
    EXPECT_EQ(inven->GetInvenData(3)->level, 1);
    // The pieces must still be there after the gold was refused, so an upgrade is paid in full or
    // not at all.
    EXPECT_EQ(inven->GetInvenData(3)->remainPiece, 10);
    EXPECT_EQ(SaveData::baseData->curGold, 500);
}

}  // namespace
