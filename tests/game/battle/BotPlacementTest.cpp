// The bot's placement score on the battle scene's own geometry: a 5 x 3 grid of 144-unit cells
// inside the loop of eight way points the enemies walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "game/battle/bot/BotPlacement.h"

namespace {

using Layout = BotPlacement::Layout;
using Tank = BotPlacement::Tank;

constexpr int kColumns = 5;
constexpr int kRows = 3;

// Cells column by column, as the grid lists them; row 0 at the top.
std::vector<BotPlacement::Cell> SceneCells() {
    std::vector<BotPlacement::Cell> cells;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            cells.push_back(
                {c, r, {static_cast<float>(c - 2) * 144, static_cast<float>(1 - r) * 144}});
        }
    }
    return cells;
}

std::vector<engine::Vec2> SceneLoop() {
    return {{-380, 320}, {-450, 250}, {-450, -250}, {-380, -320},
            {380, -320}, {450, -250}, {450, 250},   {380, 320}};
}

std::size_t At(int column, int row) {
    return static_cast<std::size_t>(column * kRows + row);
}

const Tank kShort{0, 0, 300, 0};  // a short-range shooter (mine-like)
const Tank kLong{1, 0, 600, 0};   // a long-range shooter (satellite-like)
const Tank kShield{4, 0, 200, 2.8f};

BotPlacement Scene() {
    return BotPlacement(SceneCells(), SceneLoop());
}

Layout Empty() {
    return Layout(static_cast<std::size_t>(kColumns * kRows));
}

struct BestCells {
    float range;
    std::vector<std::size_t> cells;  // the cells that reach the most of the lap, all alike
};

std::ostream& operator<<(std::ostream& out, const BestCells& best) {
    return out << "range " << best.range;
}

class BotPlacementCoverTest : public ::testing::TestWithParam<BestCells> {};

// Short ranges want the corners (the slow corner stretches), a little more the ends of the middle
// row (a whole side and two corners), long ones the middle (every corner at once).
TEST_P(BotPlacementCoverTest, TheCellsThatReachMostSuitTheRange) {
    const BestCells& best = GetParam();
    const BotPlacement placement = Scene();
    const float top = placement.Cover(best.cells.front(), best.range);
    for (std::size_t cell = 0; cell < static_cast<std::size_t>(kColumns * kRows); ++cell) {
        SCOPED_TRACE(cell);
        if (std::find(best.cells.begin(), best.cells.end(), cell) != best.cells.end()) {
            EXPECT_FLOAT_EQ(placement.Cover(cell, best.range), top);
        } else {
            EXPECT_LT(placement.Cover(cell, best.range), top);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, BotPlacementCoverTest,
    ::testing::Values(BestCells{200, {At(0, 0), At(0, 2), At(4, 0), At(4, 2)}},
                      BestCells{300, {At(0, 1), At(4, 1)}},
                      BestCells{600, {At(2, 0), At(2, 1), At(2, 2), At(1, 1), At(3, 1)}}),
    [](const ::testing::TestParamInfo<BestCells>& param) {
        return "Range" + std::to_string(static_cast<int>(param.param.range));
    });

TEST(BotPlacementTest, TheMiddleCellIsOutOfAShortReach) {
    const BotPlacement placement = Scene();
    // 320 from the nearest side of the loop: a 200 range and an enemy's reach fall short.
    EXPECT_EQ(placement.Cover(At(2, 1), 200), 0);
    // Every point of the loop is within 600 and an enemy's reach of it.
    EXPECT_FLOAT_EQ(placement.Cover(At(2, 1), 600), 1);
}

TEST(BotPlacementTest, EveryStretchOfTheLoopWeighsTheSameWhateverItsLength) {
    // A loop of a long side (0,0)-(1000,0), a short step up and back: a cell beside the short
    // stretches only sees them, two of the four stretches of equal time.
    const BotPlacement placement({{0, 0, {1000, 60}}}, {{0, 0}, {1000, 0}, {1000, 120}, {0, 120}});
    // Reach 20 + 50 from (1000, 60): the stretch (1000,0)-(1000,120) and the ends of the sides.
    const float share = placement.Cover(0, 20);
    EXPECT_GT(share, 0.25f);
    EXPECT_LT(share, 0.30f);
}

struct MoveCase {
    const char* name;
    std::vector<std::pair<std::size_t, Tank>> tanks;
    std::optional<std::size_t> from;  // nullopt: no move is worth making
    std::vector<std::size_t> toAnyOf;
};

std::ostream& operator<<(std::ostream& out, const MoveCase& c) {
    return out << c.name;
}

class BotPlacementMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(BotPlacementMoveTest, TheBestMoveIsTheOneAPlayerWouldMake) {
    const MoveCase& c = GetParam();
    Layout layout = Empty();
    for (const auto& [cell, tank] : c.tanks) {
        layout[cell] = tank;
    }
    const auto move = Scene().BestMove(layout);
    if (!c.from) {
        EXPECT_FALSE(move) << "moved " << move->from << " -> " << move->to;
        return;
    }
    ASSERT_TRUE(move);
    EXPECT_EQ(move->from, *c.from);
    EXPECT_NE(std::find(c.toAnyOf.begin(), c.toAnyOf.end(), move->to), c.toAnyOf.end())
        << "moved to " << move->to;
    EXPECT_GT(move->gain, 0);
}

const std::vector<std::size_t> kCorners = {At(0, 0), At(0, 2), At(4, 0), At(4, 2)};

INSTANTIATE_TEST_SUITE_P(
    Layouts, BotPlacementMoveTest,
    ::testing::Values(MoveCase{"ShortRangeLeavesTheMiddleForARowEnd",
                               {{At(2, 1), kShort}},
                               At(2, 1),
                               {At(0, 1), At(4, 1)}},
                      MoveCase{"ShortRangeAtARowEndStays", {{At(4, 1), kShort}}, std::nullopt, {}},
                      MoveCase{"ShortestRangeLeavesTheRowEndForACorner",
                               {{At(4, 1), {5, 0, 200, 0}}},
                               At(4, 1),
                               kCorners},
                      // A long range reaches the whole lap from anywhere: nothing to gain.
                      MoveCase{"LongRangeStaysInTheMiddle", {{At(2, 1), kLong}}, std::nullopt, {}},
                      // The shield goes where it touches both shooters: the cells between them.
                      MoveCase{"ShieldJoinsTheShooters",
                               {{At(4, 2), kShield}, {At(0, 0), kShort}, {At(0, 2), kShort}},
                               At(4, 2),
                               {At(0, 1), At(1, 1)}},
                      MoveCase{"ShooterJoinsTheShield",
                               {{At(1, 1), kShield}, {At(4, 0), kShort}, {At(0, 0), kShort}},
                               At(4, 0),
                               {At(0, 1)}},
                      MoveCase{
                          "AShieldAloneHasNothingToGain", {{At(4, 2), kShield}}, std::nullopt, {}}),
    [](const ::testing::TestParamInfo<MoveCase>& param) { return std::string(param.param.name); });

TEST(BotPlacementTest, AMergeLandsOnTheBetterPlacedOfTheTwo) {
    const BotPlacement placement = Scene();
    Layout layout = Empty();
    layout[At(2, 1)] = kShort;
    layout[At(4, 2)] = kShort;
    EXPECT_EQ(placement.MergeOnto(layout, At(2, 1), At(4, 2)), At(4, 2));
    EXPECT_EQ(placement.MergeOnto(layout, At(4, 2), At(2, 1)), At(4, 2));
    // Beside a shield the middle row's edge cell beats a far corner.
    layout[At(0, 0)] = kShield;
    layout[At(0, 1)] = kShort;
    layout[At(2, 1)].reset();
    EXPECT_EQ(placement.MergeOnto(layout, At(4, 2), At(0, 1)), At(0, 1));
}

TEST(BotPlacementTest, FollowingTheBestMovesEndsAndNeverLowersTheScore) {
    const BotPlacement placement = Scene();
    std::mt19937 random(7);
    const Tank kinds[] = {kShort, kLong, kShield, {2, 0, 340, 0}, {3, 0, 420, 0}};
    for (int trial = 0; trial < 50; ++trial) {
        Layout layout = Empty();
        const int count = static_cast<int>(random() % 14) + 1;
        for (int i = 0; i < count; ++i) {
            Tank tank = kinds[random() % 5];
            tank.mergeLevel = static_cast<int>(random() % 4);
            layout[random() % layout.size()] = tank;
        }
        float score = placement.Score(layout);
        int moves = 0;
        while (const auto move = placement.BestMove(layout)) {
            ASSERT_LT(++moves, 200) << "trial " << trial << " does not settle";
            std::swap(layout[move->from], layout[move->to]);
            const float next = placement.Score(layout);
            EXPECT_GT(next, score);
            score = next;
        }
    }
}

}  // namespace
