// The program plays journey files: every journey of the game and the README's example pass, and
// a journey whose check fails exits 1 naming the step and what the screen showed.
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

// The seed is fixed, so a journey gets the same one on each run. The caller picks the data folder,
// which keeps one run's saves out of another's.
ProgramRun RunJourney(const fs::path& journey, const fs::path& data) {
    return RunProgram("--headless --seed 1 --script '" + journey.string() + "' --data-dir '" +
                          data.string() + "'",
                      true);
}

const fs::path kJourneys = fs::path(MB_TEST_FIXTURES_DIR) / "content/journeys";

// Every journey file of the game passes; a new journey needs no code.
TEST(JourneyProgramTest, EveryJourneyFilePasses) {
    // Without this flag the loop would also pass on a folder that holds no journeys at all.
    bool firstBattle = false;
    for (const auto& entry : fs::directory_iterator(kJourneys)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        firstBattle = firstBattle || entry.path().filename() == "first-battle.json";
        // Made anew for each journey, so none starts from the saves of the one before it.
        engine::testing::TempFolder folder;
        const ProgramRun run = RunJourney(entry.path(), folder.Path() / "data");
        EXPECT_EQ(run.status, 0) << entry.path() << "\n" << run.out;
        // Exit status 0 alone would not show that the script was played, so the output must also
        // name this journey and report its passed steps.
        EXPECT_NE(run.out.find("journey '" + entry.path().string() + "': "), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find(" steps passed"), std::string::npos) << run.out;
    }
    EXPECT_TRUE(firstBattle) << "the first-battle journey is among them";
}

// The example journey in the README is the indented block that starts with {"clock"; what
// the README promises it does, it does.
TEST(JourneyProgramTest, TheReadmeExamplePasses) {
    std::ifstream readme(fs::path(MB_TEST_FIXTURES_DIR).parent_path() / "README.md");
    ASSERT_TRUE(readme) << "README.md beside tests/";
    std::string example;
    std::string line;
    while (std::getline(readme, line)) {
        // rfind with position 0 matches only at the start of the line, so this is a prefix test.
        // Once the first line is taken, example is no longer empty and the lines after it are kept
        // whatever they start with.
        if (example.empty() && line.rfind("    {\"clock\"", 0) != 0) {
            continue;
        }
        // The first empty line ends the example, so a blank line inside the README's JSON would
        // cut it short. The indentation is kept, as JSON ignores it.
        if (line.empty()) {
            break;
        }
        example += line + "\n";
    }
    ASSERT_FALSE(example.empty()) << "the README shows an example journey";
    engine::testing::TempFolder folder;
    const fs::path journey = folder.Path() / "readme.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(journey) << example;
    const ProgramRun run = RunJourney(journey, folder.Path() / "data");
    EXPECT_EQ(run.status, 0) << example << run.out;
    EXPECT_NE(run.out.find(" steps passed"), std::string::npos) << run.out;
}

TEST(JourneyProgramTest, AFailingCheckExitsOneNamingTheStepAndWhatWasShown) {
    engine::testing::TempFolder folder;
    const fs::path journey = folder.Path() / "wrong-gold.json";
    // Steps are counted from 1, so expectText is step 4, and the three before it must pass for the
    // message to name it. The label reads 100,000, so the expected 5 cannot match.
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
    // A failed check also exits with 1, as in the test above; the message and the absent save file
    // tell a rejected script from one that was played.
    EXPECT_NE(run.out.find("step 1: unknown step \"fly\""), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(folder.Path() / "data" / "BaseData.bin"))
        << "nothing was started or saved";
}

}  // namespace
