// The campaign simulator on a small campaign: the stages come in order with retries after a
// loss, each battle is played with a six-kind deck, the starter profile keeps the starter deck,
// several campaigns run side by side, and the table and plot are written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/TempFolder.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using engine::test::ProgramRun;
using engine::test::RunProgram;

// Runs the simulate-campaign command through RunProgram and judges it by its exit status, its
// output and the files it writes. Each test passes paths inside its own TempFolder on the command
// line and asserts status 0 before it reads a file back. Read loads a file whole; Campaigns parses
// the --lines file through it and groups the battles by run number, so a test can walk a campaign
// in the order it was written.
std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    // A file that cannot be opened gives an empty string, because inserting from an empty buffer
    // only sets the fail bit of text.
    text << in.rdbuf();
    return text.str();
}

// The battle lines of a --lines file, by campaign.
std::map<int, std::vector<nlohmann::json>> Campaigns(const fs::path& path) {
    std::map<int, std::vector<nlohmann::json>> runs;
    std::istringstream lines(Read(path));
    for (std::string line; std::getline(lines, line);) {
        // parse throws on a line that is not JSON, a blank one included, so a malformed file ends
        // the test with an exception.
        const nlohmann::json battle = nlohmann::json::parse(line);
        // Appending keeps the file order within a run, even where lines of parallel runs are
        // interleaved.
        runs[battle["run"].get<int>()].push_back(battle);
    }
    return runs;
}

TEST(SimulateCampaignTest, ASmallCampaignPlaysItsStagesInOrderAndWritesTheTableAndThePlot) {
    engine::testing::TempFolder folder;
    const fs::path lines = folder.Path() / "battles.jsonl";
    const fs::path plot = folder.Path() / "plot.svg";
    const fs::path table = folder.Path() / "table.md";
    const ProgramRun run = RunProgram(
        "simulate-campaign --profile fair --days 2 --stages 3 "
        "--runs 2 --jobs 2 --seed 5 --lines '" +
        lines.string() + "' --plot '" + plot.string() + "' --table '" + table.string() + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    // The match is exact, so with --table the program may print nothing besides the table.
    EXPECT_EQ(Read(table), run.out);
    EXPECT_NE(run.out.find("| 1 | 1 |"), std::string::npos) << run.out;
    // The search covers all columns, so a count of exactly 4 in another cell would fail it too.
    EXPECT_EQ(run.out.find("| 4 |"), std::string::npos) << "no stage beyond --stages";
    const std::string svg = Read(plot);
    // rfind from position 0 can only match at the very start, so text before the tag gives npos.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);

    const auto campaigns = Campaigns(lines);
    ASSERT_EQ(campaigns.size(), 2u);
    for (const auto& [number, battles] : campaigns) {
        SCOPED_TRACE("campaign " + std::to_string(number));
        ASSERT_FALSE(battles.empty());
        // These three hold what the next battle that is not a replay must show. For a loss, a win
        // and a win, the expected stage and attempt are 1/1, 1/2 and 2/1, and stage ends at 3.
        int stage = 1;
        int attempt = 1;
        int day = 0;
        for (const nlohmann::json& battle : battles) {
            // A replay leaves the counters alone. With stage at 3, replays of stages 1 and 2 pass
            // and one of stage 3 fails.
            if (battle["replay"].get<bool>()) {
                EXPECT_LT(battle["stage"].get<int>(), stage) << "only cleared stages are replayed";
                continue;
            }
            EXPECT_EQ(battle["stage"], stage);
            EXPECT_EQ(battle["attempt"], attempt);
            EXPECT_GE(battle["day"].get<int>(), day) << "days only move on";
            day = battle["day"].get<int>();
            const auto deck = battle["deck"].get<std::vector<int>>();
            // The set drops repeats, so 6 means six different kinds; a deck of 0,1,2,3,4,4 would
            // give 5.
            EXPECT_EQ(std::set<int>(deck.begin(), deck.end()).size(), 6u);
            EXPECT_EQ(battle["deckLevels"].size(), 6u);
            if (battle["win"].get<bool>()) {
                EXPECT_GE(battle["stars"].get<int>(), 1);
                EXPECT_FALSE(battle["tanks"].empty()) << "a won battle has its report";
                ++stage;
                attempt = 1;
            } else {
                ++attempt;
            }
        }
        // Two days of fuel clear three early stages; the campaign stops there.
        EXPECT_EQ(stage, 4);
    }
}

TEST(SimulateCampaignTest, TheStarterProfileKeepsTheStarterDeckAndBadArgumentsAreRefused) {
    engine::testing::TempFolder folder;
    const fs::path lines = folder.Path() / "battles.jsonl";
    const ProgramRun run = RunProgram(
        "simulate-campaign --profile starter --days 1 --stages 2 "
        "--runs 1 --lines '" +
        lines.string() + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& [number, battles] : Campaigns(lines)) {
        for (const nlohmann::json& battle : battles) {
            // JSON arrays compare element by element, so the order of the deck counts as well as
            // its contents.
            EXPECT_EQ(battle["deck"], nlohmann::json::parse("[0,1,2,3,4,5]"));
        }
    }
    // In turn: an unknown profile, a day count below the least allowed, an option without its
    // value and an unknown option.
    for (const char* bad : {"--profile lavish", "--days 0", "--runs", "--colour red"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RunProgram(std::string("simulate-campaign ") + bad).status, 2);
    }
}

// A campaign reads the tables of an --assets folder before the game's own: a first stage of
// three slimes is won with three kills.
TEST(SimulateCampaignTest, TheTablesOfAnAssetsFolderAreTheOnesPlayed) {
    engine::testing::TempFolder folder;
    const fs::path stages = folder.Path() / "CSV" / "Stage" / "Phase1";
    fs::create_directories(stages);
    {
        // The enclosing block closes the stream, which flushes the schedule to disk before the
        // program starts reading it.
        std::ofstream schedule(stages / "Stage01.csv");
        schedule << "index,Enemy\n";
        // Writes 61 rows with an enemy only at seconds 3, 6 and 9: second 2 gives "2," and second
        // 3 gives "3,1".
        for (int second = 0; second <= 60; ++second) {
            schedule << second << "," << (second == 3 || second == 6 || second == 9 ? "1" : "")
                     << "\n";
        }
    }
    const fs::path lines = folder.Path() / "battles.jsonl";
    const ProgramRun run = RunProgram(
        "simulate-campaign --profile fair --days 1 --stages 1 "
        "--runs 1 --assets '" +
        folder.Path().string() + "' --lines '" + lines.string() + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto campaigns = Campaigns(lines);
    ASSERT_EQ(campaigns.size(), 1u);
    // front() is valid because Campaigns creates an entry only when it has a battle to put in it.
    const nlohmann::json& first = campaigns.begin()->second.front();
    ASSERT_TRUE(first["win"].get<bool>()) << first.dump();
    int kills = 0;
    // Kills are reported per tank kind, so only their sum can be compared with the three scheduled
    // enemies.
    for (const nlohmann::json& kind : first["tanks"]) {
        kills += kind["kills"].get<int>();
    }
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(RunProgram("simulate-campaign --assets").status, 2);
}

}  // namespace
