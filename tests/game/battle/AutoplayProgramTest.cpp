// The program's battle options: --stage starts a battle for fuel, and --autoplay lets the bot
// play it, printing one result line that a seed and stage repeat exactly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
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

// Points the programs run from this test at a temporary folder of its own.
class ScopedTempDir {
  public:
    explicit ScopedTempDir(const fs::path& folder) {
        if (const char* held = std::getenv("TMPDIR")) {
            _held = held;
        }
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~ScopedTempDir() {
        if (_held) {
            ::setenv("TMPDIR", _held->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  private:
    std::optional<std::string> _held;
};

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AutoplayProgramTest, AChosenDeckAndLevelPlayAgainAlikeAndLeaveNothingInTheTemporaryFolder) {
    engine::testing::TempFolder folder;
    const fs::path temp = folder.Path() / "temp";
    fs::create_directories(temp);
    const ScopedTempDir useTemp(temp);
    const fs::path data = folder.Path() / "player";

    // Laser, wind, rocket, ice, poison and satellite, none of them owned by a new player. Stage 1
    // is won early, so the three battles stay short under the sanitisers.
    const std::string arguments =
        "--headless --autoplay --stage 1 --seed 1 --deck 12,13,6,7,10,11"
        " --tank-level 4 --data-dir " +
        Quote(data);
    const ProgramRun first = RunProgram(arguments);
    ASSERT_EQ(first.status, 0);
    const nlohmann::json line = nlohmann::json::parse(first.out, nullptr, false);
    ASSERT_FALSE(line.is_discarded()) << first.out;
    EXPECT_EQ(line["stage"], 1);
    EXPECT_GT(line["kills"].get<int>(), 0);
    for (const auto& tank : line["tanks"]) {
        const int kind = tank["kind"].get<int>();
        EXPECT_TRUE(kind == 12 || kind == 13 || (kind >= 6 && kind <= 7) ||
                    (kind >= 10 && kind <= 11))
            << "kind " << kind << " is not in the chosen deck";
    }
    EXPECT_EQ(RunProgram(arguments).out, first.out);
    EXPECT_NE(RunProgram("--headless --autoplay --stage 1 --seed 1 --data-dir " + Quote(data)).out,
              first.out)
        << "the starter deck plays another battle";
    EXPECT_TRUE(NamesIn(temp).empty());

    // Refused loadouts name what is wrong and play nothing.
    for (const char* loadout : {"--deck 12,13,6,7,10", "--deck 12,13,6,7,10,10",
                                "--deck 1,2,3,4,5,99", "--tank-level 99"}) {
        SCOPED_TRACE(loadout);
        const ProgramRun refused =
            RunProgram("--headless --autoplay --stage 1 --seed 1 " + std::string(loadout) +
                           " --data-dir " + Quote(data),
                       true);
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.out.find("AutoplayRun: "), std::string::npos) << refused.out;
    }
    EXPECT_EQ(RunProgram("--headless --stage 1 --deck 1,2,3,4,5,6").status, 2)
        << "a loadout is for the bot only";
    EXPECT_TRUE(NamesIn(temp).empty());
}

TEST(AutoplayProgramTest, ABotRunSweepsTheCopiesOfRunsThatAreGoneAndKeepsThoseOfLiveOnes) {
    engine::testing::TempFolder folder;
    const fs::path temp = folder.Path() / "temp";
    // No process can have an id past the kernel's limit of 2^22.
    const fs::path crashed = temp / "merge-brigade-autoplay-4194305-77";
    const fs::path running =
        temp / ("merge-brigade-autoplay-" + std::to_string(::getpid()) + "-78");
    const fs::path other = temp / "merge-brigade-other";
    for (const fs::path& made : {crashed, running, other}) {
        fs::create_directories(made);
        std::ofstream(made / "BaseData.bin") << "x";
    }
    const ScopedTempDir useTemp(temp);
    ASSERT_EQ(RunProgram("--headless --autoplay --stage 1 --seed 2 --data-dir " +
                         Quote(folder.Path() / "player"))
                  .status,
              0);
    EXPECT_EQ(NamesIn(temp),
              (std::vector<std::string>{running.filename().string(), other.filename().string()}));
}

}  // namespace
