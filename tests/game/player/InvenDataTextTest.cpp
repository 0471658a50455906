// The inventory text: the exact form written, its read-back (an empty deck included), and
// damaged texts that keep what can be read.
#include "game/player/InvenDataText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

// Tank lists hold shared pointers, so this wraps a plain record. The arguments follow the order of
// the record's fields.
std::shared_ptr<InvenTankData> Entry(int kind, bool owned, int level, int remain, int total) {
    return std::make_shared<InvenTankData>(InvenTankData{kind, owned, level, remain, total});
}

// Puts the expected text together by hand, which fixes the field names, their order and the lack
// of white space independently of Write.
std::string Json(int kind, bool owned, int level, int remain, int total) {
    return "{\"tableIndex\":" + std::to_string(kind) + ",\"isGain\":" + (owned ? "true" : "false") +
           ",\"level\":" + std::to_string(level) + ",\"remainPiece\":" + std::to_string(remain) +
           ",\"totalPiece\":" + std::to_string(total) + "}";
}

// Compares both sides as written text, so a difference in entry order fails too. It relies on
// Write being correct, which the exact text in the first test checks.
void ExpectSame(const InvenDataText::Contents& got, int version, const InvenData::TankList& tanks,
                const InvenData::DeckList& decks) {
    EXPECT_EQ(got.version, version);
    EXPECT_EQ(InvenDataText::Write(got.version, got.tanklist, got.decklist),
              InvenDataText::Write(version, tanks, decks));
}

TEST(InvenDataTextTest, WritesTheGameFormAndReadsItBackWithAnEmptyDeck) {
    InvenData::TankList tanks;
    // Kind 3 goes in before kind 0 and must come out first: the text follows insertion order, not
    // key order.
    tanks.insert(3, Entry(3, true, 2, 4, 14));
    tanks.insert(0, Entry(0, false, 1, 0, 0));
    InvenData::DeckList decks;
    decks.insert(0, {0, 1, 2});
    decks.insert(1, {});
    decks.insert(4, {3});

    const std::string text = InvenDataText::Write(1, tanks, decks);
    // The empty deck 1 has nothing between "value-" and the next underscore, and the parser has to
    // accept that as a value.
    EXPECT_EQ(text, "version-1_inventotal-2_key-3_value-" + Json(3, true, 2, 4, 14) +
                        "_key-0_value-" + Json(0, false, 1, 0, 0) +
                        "_decktotal-3_key-0_value-0,1,2_key-1_value-_key-4_value-3");

    engine::ScopedLogCapture log;
    const std::optional<InvenDataText::Contents> back = InvenDataText::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    ExpectSame(*back, 1, tanks, decks);
    // An empty deck must come back as a deck with no kinds; dropping it would change the number of
    // decks.
    ASSERT_NE(back->decklist.find(1), nullptr);
    EXPECT_TRUE(back->decklist.find(1)->empty());
    EXPECT_EQ(*back->tanklist.find(3)->get(), (InvenTankData{3, true, 2, 4, 14}));
}

TEST(InvenDataTextTest, NothingAtAllIsStillAText) {
    const std::string text = InvenDataText::Write(1, {}, {});
    EXPECT_EQ(text, "version-1_inventotal-0_decktotal-0");
    const auto back = InvenDataText::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->tanklist.empty());
    EXPECT_TRUE(back->decklist.empty());
}

// Negative numbers cannot come from the game's own operations, but a damaged record must not
// change on its way through the file.
TEST(InvenDataTextTest, NegativeNumbersSurviveTheRoundTrip) {
    // The dash also separates a name from its value, so version -7 is written "version--7", and
    // only the first dash may be taken as the separator.
    InvenData::TankList tanks;
    tanks.insert(-2, Entry(-2, true, -1, -5, 3));
    InvenData::DeckList decks;
    decks.insert(-1, {-3, 4});
    const auto back = InvenDataText::Parse(InvenDataText::Write(-7, tanks, decks));
    ASSERT_TRUE(back);
    ExpectSame(*back, -7, tanks, decks);
}

// The damaged text is parsed and written again, so the expected column shows corrected counts as
// well as the entries that were kept.
struct DamagedText {
    const char* name;
    const char* text;
    const char* keptAsWritten;  // what the readable rest writes back as
};

class InvenDataTextDamageTest : public ::testing::TestWithParam<DamagedText> {};

TEST_P(InvenDataTextDamageTest, KeepsWhatCanBeReadAndLogsOnce) {
    const DamagedText& c = GetParam();
    engine::ScopedLogCapture log;
    const auto back = InvenDataText::Parse(c.text, "InvenData.bin");
    // Damage after a readable version still gives contents, so a caller has to look at the log to
    // learn that something was dropped.
    ASSERT_TRUE(back);
    EXPECT_EQ(InvenDataText::Write(back->version, back->tanklist, back->decklist), c.keptAsWritten);
    EXPECT_TRUE(log.Contains("InvenData.bin")) << log.Text();
    EXPECT_TRUE(log.Contains("unreadable")) << log.Text();
}

const std::string kE = Json(1, true, 1, 0, 0);

// Counts do not decide what is read: in the first row 3 tanks are announced and none follow, and 0
// decks are announced but one is kept. HugeCount must end at the next part and not loop or reserve
// two billion times. In a deck only the bad kinds go, so "1,x,,3" leaves 1,3, and of two decks
// with the same key the first stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvenDataTextDamageTest,
    ::testing::Values(
        DamagedText{"CountsThatDoNotMatch", "version-1_inventotal-3_decktotal-0_key-0_value-1",
                    "version-1_inventotal-0_decktotal-1_key-0_value-1"},
        DamagedText{"EntryThatIsNotJson", "version-1_inventotal-1_key-1_value-{oops_decktotal-0",
                    "version-1_inventotal-0_decktotal-0"},
        DamagedText{"EntryWithAWrongKind",
                    "version-1_inventotal-1_key-1_value-{\"level\":\"two\"}_decktotal-0",
                    "version-1_inventotal-0_decktotal-0"},
        DamagedText{"BadKindInADeck", "version-1_inventotal-0_decktotal-1_key-0_value-1,x,,3",
                    "version-1_inventotal-0_decktotal-1_key-0_value-1,3"},
        DamagedText{"RepeatedDeck",
                    "version-1_inventotal-0_decktotal-2_key-0_value-1_key-0_value-2",
                    "version-1_inventotal-0_decktotal-1_key-0_value-1"},
        DamagedText{"KeyWithoutValue", "version-1_inventotal-1_key-4_decktotal-0",
                    "version-1_inventotal-0_decktotal-0"},
        DamagedText{"NoDeckCount", "version-1_inventotal-0", "version-1_inventotal-0_decktotal-0"},
        DamagedText{"TrailingParts", "version-1_inventotal-0_decktotal-0_what_ever",
                    "version-1_inventotal-0_decktotal-0"},
        DamagedText{"BadKeyNumber", "version-1_inventotal-1_key-one_value-{}_decktotal-0",
                    "version-1_inventotal-0_decktotal-0"},
        DamagedText{"HugeCount", "version-1_inventotal-2147483647_decktotal-0",
                    "version-1_inventotal-0_decktotal-0"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(InvenDataTextTest, ATankEntryMissingFieldsKeepsTheirEmptyValues) {
    const auto back =
        InvenDataText::Parse("version-1_inventotal-1_key-6_value-{\"isGain\":true}_decktotal-0");
    ASSERT_TRUE(back);
    ASSERT_NE(back->tanklist.find(6), nullptr);
    // The key 6 comes from the text around the entry, while tableIndex inside it stays 0, so the
    // two can differ after a partial read. The level is 0 here, not the 1 of a new entry.
    EXPECT_EQ(*back->tanklist.find(6)->get(), (InvenTankData{0, true, 0, 0, 0}));
}

// The version is the one part that must be readable. Without its name, its dash or its number the
// result is empty, whereas the damaged texts above still give contents.
TEST(InvenDataTextTest, ATextWithoutVersionIsNotAnInventory) {
    for (const char* text : {"", "_", "versionX-1", "version-", "version-a_inventotal-0",
                             "inventotal-0_decktotal-0"}) {
        // Created anew for each text, so the count of one line applies to that text alone.
        engine::ScopedLogCapture log;
        EXPECT_FALSE(InvenDataText::Parse(text)) << text;
        EXPECT_EQ(log.Lines().size(), 1u) << text;
    }
}

}  // namespace
