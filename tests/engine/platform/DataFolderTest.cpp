// The data folder: where it is by default for each environment, and choosing one.
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/TempFolder.h"

namespace engine {
namespace {

using testing::TempFolder;
using testing::WriteRaw;

/// Sets (or with nullopt unsets) an environment variable and restores it afterwards.
class ScopedEnv {
  public:
    // The old value is copied into _previous before Apply runs, because a later setenv may
    // overwrite the storage that getenv points into. A variable that was not set leaves _previous
    // empty.
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _previous = old;
        }
        Apply(value);
    }
    // Restoring goes through the same Apply, so a variable that was unset before is unset again
    // instead of being left as an empty string.
    ~ScopedEnv() { Apply(_previous); }
    // A copy would hold the same previous value and restore the variable a second time, at the end
    // of its own life.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Unset and empty are different states here: nullopt removes the variable, while "" sets it to
    // an empty value. The rows XdgUnset and XdgEmpty depend on this difference.
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(_name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(_name.c_str());
        }
    }

    std::string _name;
    std::optional<std::string> _previous;
};

struct EnvCase {
    const char* name;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};

class DataFolderDefaultTest : public ::testing::TestWithParam<EnvCase> {};

TEST_P(DataFolderDefaultTest, FollowsTheEnvironment) {
    const EnvCase& c = GetParam();
    // Both variables are replaced for every row, so the values of the machine running the tests
    // cannot change the result.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DataFolder::Default(), std::filesystem::path(c.expected));
}

// An absolute XDG_DATA_HOME wins and needs no HOME. When it is unset, empty or relative ("data",
// "./data"), the folder is built from HOME instead: "/home/u" gives
// "/home/u/.local/share/merge-brigade".
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderDefaultTest,
    ::testing::Values(
        EnvCase{"XdgSet", "/xdg/data", "/home/u", "/xdg/data/merge-brigade"},
        EnvCase{"XdgSetWithoutHome", "/xdg/data", std::nullopt, "/xdg/data/merge-brigade"},
        EnvCase{"XdgUnset", std::nullopt, "/home/u", "/home/u/.local/share/merge-brigade"},
        EnvCase{"XdgEmpty", "", "/home/u", "/home/u/.local/share/merge-brigade"},
        EnvCase{"XdgRelative", "data", "/home/u", "/home/u/.local/share/merge-brigade"},
        EnvCase{"XdgDotRelative", "./data", "/home/u", "/home/u/.local/share/merge-brigade"}),
    [](const ::testing::TestParamInfo<EnvCase>& testInfo) { return testInfo.param.name; });

TEST(DataFolderTest, WithoutHomeTheUserDatabaseGivesTheHomeFolder) {
    const passwd* user = ::getpwuid(::getuid());
    // The entry must exist and hold an absolute path, since the expected folder is built from it;
    // the null checks come first so that pw_dir[0] can be read.
    if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/') {
        GTEST_SKIP() << "this user has no home folder in the user database";
    }
    // The path is copied out of the passwd entry before Default() is called: getpwuid returns
    // static storage that another lookup may overwrite.
    const std::filesystem::path expected =
        std::filesystem::path(user->pw_dir) / ".local" / "share" / "merge-brigade";
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    EXPECT_EQ(DataFolder::Default(), expected);
}

TEST(DataFolderTest, UseCreatesTheFolderAndMakesItCurrent) {
    TempFolder temp;
    const std::filesystem::path folder = temp / "deep/er/merge-brigade";
    // Neither "deep" nor "er" exists yet, so missing parents have to be made too. The trailing
    // slash is dropped again, as Path() is compared below with the folder without it.
    ASSERT_TRUE(DataFolder::Use(folder.string() + "/"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(DataFolder::Path(), folder);
    EXPECT_EQ(DataFolder::PrefsFile(), folder / "prefs.json");
    EXPECT_STREQ(DataFolder::kPrefsFileName, "prefs.json");
    // Using an existing folder again is fine.
    EXPECT_TRUE(DataFolder::Use(folder));
}

TEST(DataFolderTest, RelativeFolderIsMadeAbsolute) {
    TempFolder temp;
    // The working directory belongs to the whole process, so it is put back before the first
    // ASSERT. A failing ASSERT leaves the test at once and would otherwise keep later tests in the
    // temporary folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(temp.Path());
    const bool used = DataFolder::Use("saves");
    std::filesystem::current_path(previous);
    ASSERT_TRUE(used);
    // Checked after the working directory has changed back, so the path must have been made
    // absolute inside Use, not when it is read.
    EXPECT_EQ(DataFolder::Path(), temp / "saves");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "saves"));
}

TEST(DataFolderTest, UseFailsOnAFileOrAnEmptyPathAndKeepsTheCurrentFolder) {
    TempFolder temp;
    ASSERT_TRUE(DataFolder::Use(temp / "good"));
    WriteRaw(temp / "file", "not a folder");
    // Three ways to fail: the path is a file, its parent is a file, or it is empty. The list's
    // temporaries live for the whole loop, so the reference stays valid.
    for (const std::filesystem::path& bad :
         {temp / "file", temp / "file" / "below", std::filesystem::path()}) {
        // A new capture for each path, so the count of exactly one line covers this attempt alone.
        ScopedLogCapture log;
        EXPECT_FALSE(DataFolder::Use(bad)) << bad;
        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        EXPECT_TRUE(log.Contains(bad.string())) << log.Text();
        EXPECT_EQ(DataFolder::Path(), temp / "good");
    }
}

}  // namespace
}  // namespace engine
