// The STAGE_CLEAR text: the game's own form, first occurrence wins, and damaged values that
// keep what can be read.
#include "game/player/StageClearText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace {

using Entries = std::vector<std::pair<int, int>>;

// Copies the entries in the map's own order, so a comparison checks their order as well as their
// values.
Entries EntriesOf(const StageClearText::Map& map) {
    Entries entries;
    for (const auto& [stage, stars] : map) {
        entries.emplace_back(stage, stars);
    }
    return entries;
}

struct MergeCase {
    const char* name;
    const char* text;
    Entries entries;
    int clearedStage;
    bool logged;
};

class StageClearMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(StageClearMergeTest, ReadsWhatCanBeRead) {
    const MergeCase& c = GetParam();
    StageClearText::Map map;
    // Merge raises this number and does not reset it, so it needs a starting value. A result of 0
    // can mean stage 0 or nothing read.
    int cleared = 0;
    engine::ScopedLogCapture log;
    StageClearText::Merge(c.text, map, cleared);
    EXPECT_EQ(EntriesOf(map), c.entries);
    EXPECT_EQ(cleared, c.clearedStage);
    EXPECT_EQ(!log.Lines().empty(), c.logged) << log.Text();
}

// The cleared stage is the highest one read, not the last: "5:1,2:2," gives 5. A piece that cannot
// be read is logged and skipped, but an empty piece ends the reading without a log line, so "2:2"
// after ",," is dropped. 99999999999 does not fit an int and counts as unreadable.
INSTANTIATE_TEST_SUITE_P(
    Cases, StageClearMergeTest,
    ::testing::Values(MergeCase{"Empty", "", {}, 0, false},
                      MergeCase{"ThreeStages", "0:3,1:2,2:3,", {{0, 3}, {1, 2}, {2, 3}}, 2, false},
                      MergeCase{"OrderIsKept", "5:1,2:2,", {{5, 1}, {2, 2}}, 5, false},
                      MergeCase{"FirstOccurrenceWins", "4:1,4:3,", {{4, 1}}, 4, false},
                      MergeCase{"NoFinalComma", "0:3,7:1", {{0, 3}, {7, 1}}, 7, false},
                      MergeCase{"StopsAtTheFirstEmptyPiece", "1:1,,2:2,", {{1, 1}}, 1, false},
                      MergeCase{"PieceWithoutColon", "1:1,junk,3:2,", {{1, 1}, {3, 2}}, 3, true},
                      MergeCase{"NotNumbers", "a:1,2:b,:,2:3,", {{2, 3}}, 2, true},
                      MergeCase{"NumberTooLarge", "99999999999:1,1:2,", {{1, 2}}, 1, true},
                      MergeCase{"SpacesAreNotNumbers", " 1:2,3:3 ,", {}, 0, true},
                      MergeCase{"ASecondColonIsNotRead", "6:2:9,", {{6, 2}}, 6, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(StageClearTextTest, MergingKeepsEntriesAlreadyThere) {
    StageClearText::Map map;
    map.insert(1, 3);
    int cleared = 1;
    // Stage 1 keeps its 3 stars although the text says 1, and stage 0 is added behind it. The
    // cleared stage stays 1, as nothing higher was read.
    StageClearText::Merge("0:2,1:1,", map, cleared);
    EXPECT_EQ(EntriesOf(map), (Entries{{1, 3}, {0, 2}}));
    EXPECT_EQ(cleared, 1);
}

TEST(StageClearTextTest, WriteEndsEveryEntryWithAComma) {
    StageClearText::Map map;
    EXPECT_EQ(StageClearText::Write(map), "");
    map.insert(0, 2);
    map.insert(1, 3);
    EXPECT_EQ(StageClearText::Write(map), "0:2,1:3,");
    // Replacing a value keeps the entry's place, so stage 0 is still written first.
    map.insert_or_assign(0, 3);
    EXPECT_EQ(StageClearText::Write(map), "0:3,1:3,");
}

}  // namespace
