// The program's battle options: --stage starts a battle for fuel, and --autoplay lets the bot
// play it, printing one result line that a seed and stage repeat exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/TempFolder.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using engine::test::ProgramRun;
using engine::test::RunProgram;

std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

TEST(AutoplayProgramTest, TheBotWinsTheFirstStageAndTheSameSeedPrintsTheSameLine) {
    engine::testing::TempFolder folder;
    const fs::path data = folder.Path() / "player";
    // A returning player: the first start writes the saves.
    ASSERT_EQ(RunProgram("--headless --frames 30 --data-dir " + Quote(data)).status, 0);
    const auto saves = Contents(data);

    const std::string arguments =
        "--headless --autoplay --stage 1 --seed 1 --data-dir " + Quote(data);
    const ProgramRun first = RunProgram(arguments);
    ASSERT_EQ(first.status, 0);
    const nlohmann::json line = nlohmann::json::parse(first.out, nullptr, false);
    ASSERT_FALSE(line.is_discarded()) << first.out;
    EXPECT_EQ(line["stage"], 1);
    EXPECT_EQ(line["seed"], 1);
    EXPECT_EQ(line["win"], true);
    EXPECT_GE(line["stars"].get<int>(), 1);
    EXPECT_LE(line["endTime"].get<double>(), 90.0);
    EXPECT_EQ(line["kills"], 20);  // every enemy stage 1 schedules
    ASSERT_EQ(line["result"].size(), 5u);
    const auto& result = line["result"];
    EXPECT_EQ(result[0], 20 * 1100);
    EXPECT_EQ(result[4].get<std::int64_t>(),
              result[0].get<std::int64_t>() + result[1].get<std::int64_t>() +
                  result[2].get<std::int64_t>() + result[3].get<std::int64_t>());
    EXPECT_EQ(line["fuelAfter"].get<int>(), line["fuelBefore"].get<int>() - 5);
    // The battle report credits every kill to the kind that made it, and only deck kinds fired.
    int kills = 0;
    for (const auto& kind : line["tanks"]) {
        EXPECT_GE(kind["kind"].get<int>(), 0);
        EXPECT_LE(kind["kind"].get<int>(), 5);
        EXPECT_GE(kind["shots"].get<int>(), kind["kills"].get<int>() > 0 ? 1 : 0);
        kills += kind["kills"].get<int>();
    }
    EXPECT_EQ(kills, 20);
    EXPECT_GE(line["goldAfter"].get<std::int64_t>(),
              line["goldBefore"].get<std::int64_t>() + result[4].get<std::int64_t>());

    EXPECT_EQ(RunProgram(arguments).out, first.out);
    // The bot played on a copy: the player's files are as they were.
    EXPECT_EQ(Contents(data), saves);
}

TEST(AutoplayProgramTest, StageStartsABattleForFuelAndRefusesAStageThatDoesNotExist) {
    engine::testing::TempFolder folder;
    const fs::path data = folder.Path() / "player";
    ASSERT_EQ(RunProgram("--headless --stage 1 --frames 240 --data-dir " + Quote(data)).status, 0);
    // The saved fuel paid for the battle: 45 of 50 are left.
    const ProgramRun again =
        RunProgram("--headless --autoplay --stage 1 --seed 3 --data-dir " + Quote(data));
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(nlohmann::json::parse(again.out)["fuelBefore"], 45);

    EXPECT_EQ(RunProgram("--headless --stage 999 --frames 10 --data-dir " + Quote(data)).status, 1);
    EXPECT_EQ(RunProgram("--headless --autoplay --stage 999 --data-dir " + Quote(data)).status, 1);
}

}  // namespace
