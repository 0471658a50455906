// Settings: the order of the layers, the environment's names, damaged layers, numbers, and the
// shipped file holding no secret.
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SettingsScope.h"
#include "engine/platform/TempFolder.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

using testing::TempFolder;
using testing::WriteRaw;

// Checks how Settings builds one set of values from JSON layers and environment variables, where a
// later layer replaces an earlier one key by key. Most tests merge literal JSON and a map posing
// as the environment, so they need no files. The standard-layer test instead installs a Resources
// instance, a data folder and a real variable before loading. The rest cover number parsing,
// refused layers, the shipped file and scopes that swap the installed instance.
Settings::Environment FakeEnvironment(const std::map<std::string, std::string>& variables) {
    // The map is captured by value, so the pointers handed out stay valid as long as this closure
    // lives, even after the caller's temporary map is gone.
    return [variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(SettingsTest, LaterLayersReplaceEarlierOnes) {
    Settings settings;
    ASSERT_TRUE(settings.MergeJson(R"({"server_url":"","user_key":"","leaderboard_id":"base"})",
                                   "shipped"));
    ASSERT_TRUE(settings.MergeJson(R"({"server_url":"https://a.example","extra":"x"})", "folder"));
    settings.MergeEnvironment(FakeEnvironment({{"MB_SERVER_URL", "https://b.example"},
                                               {"MB_USER_KEY", "abcd"},
                                               {"MB_UNKNOWN", "ignored"}}));
    EXPECT_EQ(settings.Get("server_url"), "https://b.example");
    EXPECT_EQ(settings.Get("user_key"), "abcd");
    EXPECT_EQ(settings.Get("leaderboard_id"), "base");
    EXPECT_EQ(settings.Get("extra"), "x");
    // No earlier layer names this key, and MB_UNKNOWN in the environment does not add it, so the
    // fallback comes back.
    EXPECT_EQ(settings.Get("unknown", "none"), "none");
}

TEST(SettingsTest, AnEmptyEnvironmentValueStillReplaces) {
    Settings settings;
    settings.Set("server_key", "from a file");
    settings.MergeEnvironment(FakeEnvironment({{"MB_SERVER_KEY", ""}}));
    // Get falls back only when a key is absent, and an empty value counts as present; Has, in
    // contrast, is false for an empty value.
    EXPECT_EQ(settings.Get("server_key", "fallback"), "");
    EXPECT_FALSE(settings.Has("server_key"));
}

TEST(SettingsTest, EnvironmentNames) {
    EXPECT_EQ(Settings::EnvironmentName("server_url"), "MB_SERVER_URL");
    // Letters become capitals, and the dot, the dash and the space each become an underscore.
    EXPECT_EQ(Settings::EnvironmentName("ads.rewarded-video id"), "MB_ADS_REWARDED_VIDEO_ID");
}

TEST(SettingsTest, ADamagedLayerChangesNothingAndLogsNoValue) {
    Settings settings;
    settings.Set("server_key", "kept");
    ScopedLogCapture log;
    // The nested object spoils the whole layer: server_key in the same text is valid, yet it must
    // not be applied either.
    EXPECT_FALSE(settings.MergeJson(R"({"server_key":"s3cr3t-value","nested":{"a":1}})", "f.json"));
    EXPECT_FALSE(settings.MergeJson("[1,2]", "g.json"));
    EXPECT_FALSE(settings.MergeJson("{not json", "h.json"));
    EXPECT_EQ(settings.Get("server_key"), "kept");
    EXPECT_TRUE(log.Contains("f.json")) << log.Text();
    EXPECT_TRUE(log.Contains("h.json")) << log.Text();
    EXPECT_FALSE(log.Contains("s3cr3t-value")) << log.Text();
}

TEST(SettingsTest, NumbersAndWholeNumbers) {
    Settings settings;
    ASSERT_TRUE(settings.MergeJson(
        R"({"timeout":250,"flag":true,"text":"12x","big":"99999999999","empty":""})", "t"));
    // Numbers and booleans are kept as text, so 250 reads back as "250" and GetInt parses it on
    // request.
    EXPECT_EQ(settings.Get("timeout"), "250");
    EXPECT_EQ(settings.Get("flag"), "true");
    EXPECT_EQ(settings.GetInt("timeout", 7), 250);
    EXPECT_EQ(settings.GetInt("missing", 7), 7);
    EXPECT_EQ(settings.GetInt("empty", 7), 7);
    ScopedLogCapture log;
    // "12x" must not pass as 12, and 99999999999 does not fit a 32-bit int, whose largest value is
    // 2147483647; both give the fallback.
    EXPECT_EQ(settings.GetInt("text", 7), 7);
    EXPECT_EQ(settings.GetInt("big", 7), 7);
    EXPECT_TRUE(log.Contains("\"text\"")) << log.Text();
}

TEST(SettingsTest, StandardLayersComeFromAssetsDataFolderAndEnvironment) {
    TempFolder assets;
    TempFolder data;
    // Each layer supplies one value that the others leave empty or out, so each check below points
    // to a single source.
    WriteRaw(assets / "settings.json",
             R"({"server_url":"https://shipped.example","server_key":"","user_key":""})");
    WriteRaw(data / "settings.json", R"({"server_key":"from-the-data-folder"})");
    Resources resources({assets.Path()});
    Resources::SetInstance(&resources);
    ASSERT_TRUE(DataFolder::Use(data.Path()));
    ::setenv("MB_USER_KEY", "envk", 1);

    const Settings settings = Settings::LoadStandard();

    ::unsetenv("MB_USER_KEY");
    // Cleared before the local Resources object is destroyed, so the global pointer does not
    // outlive it.
    Resources::SetInstance(nullptr);
    EXPECT_EQ(settings.Get("server_url"), "https://shipped.example");
    EXPECT_EQ(settings.Get("server_key"), "from-the-data-folder");
    EXPECT_EQ(settings.Get("user_key"), "envk");
}

TEST(SettingsTest, TheShippedFileNamesEveryKeyAndHoldsNoSecret) {
    Resources resources({MB_SOURCE_ASSETS_DIR});
    const auto shipped = resources.LoadText("settings");
    ASSERT_TRUE(shipped);
    Settings settings;
    ASSERT_TRUE(settings.MergeJson(shipped->Text(), "assets/settings.json"));
    for (const char* key :
         {"server_url", "server_key", "user_key", "server_ca_file", "ads_android_game_id",
          "ads_ios_game_id", "ads_video_id", "ads_rewarded_video_id", "ads_interstitial_unit_id",
          "leaderboard_id", "notice_url"}) {
        // The fallback tells an absent key from an empty one: each key must be in the file, with
        // nothing in it.
        EXPECT_EQ(settings.Get(key, "<missing>"), "") << key;
    }
    // With 0 as the fallback, a timeout that is missing or not a number fails the check as well.
    EXPECT_GT(settings.GetInt("server_connect_timeout_ms", 0), 0);
    EXPECT_GT(settings.GetInt("server_timeout_ms", 0), 0);
}

TEST(SettingsTest, AScopeInstallsAndRestores) {
    Settings* before = Settings::Installed();
    {
        SettingsScope scope;
        scope.Values().Set("user_key", "wxyz");
        EXPECT_EQ(&Settings::Instance(), &scope.Values());
        {
            SettingsScope inner;
            // A new scope starts with its own empty values and does not inherit those of the outer
            // scope.
            EXPECT_EQ(Settings::Instance().Get("user_key"), "");
        }
        EXPECT_EQ(Settings::Instance().Get("user_key"), "wxyz");
    }
    EXPECT_EQ(Settings::Installed(), before);
}

}  // namespace
}  // namespace engine
