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
