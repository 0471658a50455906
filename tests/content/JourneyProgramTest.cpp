// The program plays journey files: the first-battle journey passes, and a journey whose check
// fails exits 1 naming the step and what the screen showed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/TempFolder.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using engine::test::ProgramRun;
using engine::test::RunProgram;

ProgramRun RunJourney(const fs::path& journey, const fs::path& data) {
    return RunProgram("--headless --seed 1 --script '" + journey.string() + "' --data-dir '" +
                          data.string() + "'",
                      true);
}

const fs::path kJourneys = fs::path(MB_TEST_FIXTURES_DIR) / "content/journeys";

// Every journey file of the game passes; a new journey needs no code.
TEST(JourneyProgramTest, EveryJourneyFilePasses) {
    bool firstBattle = false;
    for (const auto& entry : fs::directory_iterator(kJourneys)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        firstBattle = firstBattle || entry.path().filename() == "first-battle.json";
        engine::testing::TempFolder folder;
        const ProgramRun run = RunJourney(entry.path(), folder.Path() / "data");
        EXPECT_EQ(run.status, 0) << entry.path() << "\n" << run.out;
        EXPECT_NE(run.out.find("journey '" + entry.path().string() + "': "), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find(" steps passed"), std::string::npos) << run.out;
    }
    EXPECT_TRUE(firstBattle) << "the first-battle journey is among them";
}

TEST(JourneyProgramTest, AFailingCheckExitsOneNamingTheStepAndWhatWasShown) {
    engine::testing::TempFolder folder;
    const fs::path journey = folder.Path() / "wrong-gold.json";
    std::ofstream(journey) << R"({"steps": [
        {"do": "tap", "path": "UICanvas/EnterButton"},
        {"do": "waitFor", "scene": "WorldScene"},
        {"do": "wait", "seconds": 2},
        {"do": "expectText", "path": "PopupCanvas/WorldUI/TopBar/Gold/CurGold", "text": "5"}]})";
    const ProgramRun run = RunJourney(journey, folder.Path() / "data");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("step 4 (expectText): 'PopupCanvas/WorldUI/TopBar/Gold/CurGold' "
                           "reads '100,000', not '5'"),
              std::string::npos)
        << run.out;
}

TEST(JourneyProgramTest, ABadJourneyFileStopsBeforeTheGameStarts) {
    engine::testing::TempFolder folder;
    const fs::path journey = folder.Path() / "bad.json";
    std::ofstream(journey) << R"({"steps": [{"do": "fly"}]})";
    const ProgramRun run = RunJourney(journey, folder.Path() / "data");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("step 1: unknown step \"fly\""), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(folder.Path() / "data" / "BaseData.bin"))
        << "nothing was started or saved";
}

}  // namespace
