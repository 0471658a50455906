// Every setting the game's code reads is listed in the shipped settings file, so that the
// environment can set it (only listed keys take environment overrides).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The keys a source file reads through the settings accessors (Get, GetInt, Has), with the
// place of each. A key given by a named constant is looked up in the file and its header; one
// that cannot be resolved is reported as "?name", so that the test fails rather than miss it.
std::map<std::string, std::string> KeysReadIn(const std::filesystem::path& file) {
    std::string text = ReadFile(file);
    std::filesystem::path header = file;
    header.replace_extension(".h");
    const std::string both = text + ReadFile(header);
    std::map<std::string, std::string> keys;
    static const std::regex call(R"re(\b(?:Get|GetInt|Has)\(\s*("([^"]*)"|[A-Za-z_]\w*))re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        std::string key = match[2].matched ? match[2].str() : std::string();
        if (!match[2].matched) {
            const std::regex constant("\\b" + match[1].str() + R"re(\s*=\s*"([^"]*)")re");
            std::smatch value;
            key = std::regex_search(both, value, constant) ? value[1].str() : "?" + match[1].str();
        }
        keys.emplace(key, file.filename().string());
    }
    return keys;
}

TEST(SettingsListTest, EveryKeyTheCodeReadsIsInTheShippedFile) {
    engine::Resources resources({MB_SOURCE_ASSETS_DIR});
    const auto shipped = resources.LoadText("settings");
    ASSERT_TRUE(shipped);
    engine::Settings listed;
    ASSERT_TRUE(listed.MergeJson(shipped->Text(), "assets/settings.json"));

    const std::filesystem::path sources =
        std::filesystem::path(MB_SOURCE_ASSETS_DIR).parent_path() / "src";
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        const std::filesystem::path& file = entry.path();
        if (file.extension() != ".cpp" || file.filename().string().starts_with("Settings")) {
            continue;
        }
        if (ReadFile(file).find("\"engine/platform/Settings.h\"") == std::string::npos) {
            continue;
        }
        for (const auto& [key, where] : KeysReadIn(file)) {
            seen.insert(key);
            EXPECT_NE(listed.Get(key, "<unlisted>"), "<unlisted>")
                << where << " reads the setting \"" << key
                << "\", which assets/settings.json does not list";
        }
    }
    // The scan itself works: it finds keys read both ways (a literal, a named constant).
    EXPECT_TRUE(seen.contains("server_url"));
    EXPECT_TRUE(seen.contains("notice_url"));
}

}  // namespace
