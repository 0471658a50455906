// The program's first headless run: the intro scene starts the game, which creates the player's
// files and preferences in the data folder it is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/TempFolder.h"
#include "support/ProgramRun.h"

namespace {

int RunProgram(const std::string& arguments) {
    return engine::test::RunProgram(arguments).status;
}

TEST(ProgramStartTest, AFirstHeadlessRunCreatesTheSavesAndPreferencesAndASecondReadsThem) {
    engine::testing::TempFolder folder;
    const std::filesystem::path data = folder.Path() / "fresh player";
    const std::string arguments = "--headless --frames 120 --data-dir '" + data.string() + "'";
    ASSERT_EQ(RunProgram(arguments), 0);
    for (const char* file : {"BaseData.bin", "InvenData.bin", "ShopData.bin", "prefs.json"}) {
        EXPECT_TRUE(std::filesystem::exists(data / file)) << file;
    }
    ASSERT_EQ(RunProgram(arguments), 0);
    // A file the second start could not read would have been set aside as damaged.
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
            << entry.path();
    }
}

}  // namespace

namespace {

// A start that changes no setting must leave prefs.json alone: rewriting it at every exit made
// its backup a copy of it, so a damaged file had no older copy to fall back on.
TEST(ProgramStartTest, AStartThatChangesNothingDoesNotRewriteThePreferences) {
    engine::testing::TempFolder folder;
    const std::filesystem::path data = folder.Path() / "player";
    const std::string arguments = "--headless --frames 120 --data-dir '" + data.string() + "'";
    ASSERT_EQ(RunProgram(arguments), 0);
    ASSERT_EQ(RunProgram(arguments), 0);  // the second start may still fill in defaults
    const auto before = std::filesystem::last_write_time(data / "prefs.json");
    const bool hadBackup = std::filesystem::exists(data / "prefs.json.bak");
    ASSERT_EQ(RunProgram(arguments), 0);
    EXPECT_EQ(std::filesystem::last_write_time(data / "prefs.json"), before);
    EXPECT_EQ(std::filesystem::exists(data / "prefs.json.bak"), hadBackup);
}

}  // namespace
