// Device information: the identifier's stability and repair, and locale names to languages.
#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/TempFolder.h"

namespace engine {
namespace {

using testing::ReadRaw;
using testing::TempFolder;
using testing::WriteRaw;

// True for exactly 32 lower-case hexadecimal digits; upper-case letters, dashes or a trailing
// newline make it false.
bool IsHexIdentifier(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceInfoTest, TheIdentifierIsMadeOnceAndKept) {
    TempFolder folder;
    const std::string first = DeviceInfo::UniqueIdentifier(folder.Path());
    EXPECT_TRUE(IsHexIdentifier(first)) << first;
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(folder.Path()), first);
    // The file holds the bare identifier: an added newline or any other framing would fail this
    // comparison.
    EXPECT_EQ(ReadRaw(folder / DeviceInfo::kIdentifierFileName), first);

    // A second folder gets an identifier of its own, so the value belongs to the folder and is not
    // derived from the machine.
    TempFolder other;
    EXPECT_NE(DeviceInfo::UniqueIdentifier(other.Path()), first);
}

TEST(DeviceInfoTest, ADamagedIdentifierFileIsKeptAsideAndReplaced) {
    TempFolder folder;
    WriteRaw(folder / DeviceInfo::kIdentifierFileName, "not-an-identifier");
    // Capturing starts before the identifier is made, so the last check covers the repair as well
    // as the later read.
    ScopedLogCapture log;
    const std::string made = DeviceInfo::UniqueIdentifier(folder.Path());
    EXPECT_TRUE(IsHexIdentifier(made)) << made;
    EXPECT_EQ(DeviceInfo::UniqueIdentifier(folder.Path()), made);
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        // Only the start of the name is compared, so whatever follows it is left open. The |=
        // keeps a match found earlier when later entries do not match.
        keptAside |= entry.path().filename().string().starts_with("device-id.damaged");
    }
    EXPECT_TRUE(keptAside);
    EXPECT_FALSE(log.Contains(made)) << "the identifier was logged";
}

TEST(DeviceInfoTest, LocaleNamesGiveEnglishLanguageNames) {
    // The rows fix the parsing: "-" and "_" both separate, case does not matter, and what follows
    // "." or "@" has no effect. Chinese is split by region or script, so "zh_CN" is simplified
    // while "zh_TW" and "zh-Hant-HK" are traditional. Unknown codes, "C", "POSIX" and an empty
    // name give "Unknown".
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "English"},
        {"ko_KR.UTF-8", "Korean"},
        {"ko", "Korean"},
        {"de_DE@euro", "German"},
        {"pt-BR", "Portuguese"},
        {"JA_JP", "Japanese"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh-Hant-HK", "ChineseTraditional"},
        {"C", "Unknown"},
        {"POSIX", "Unknown"},
        {"C.UTF-8", "Unknown"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(DeviceInfo::LanguageFromLocale(locale), language) << locale;
    }
}

TEST(DeviceInfoTest, TheModelNameIsNeverEmpty) {
    EXPECT_FALSE(DeviceInfo::ModelName().empty());
}

}  // namespace
}  // namespace engine
