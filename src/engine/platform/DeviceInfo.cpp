// Device identifier file, firmware model name and locale-to-language table.
#include "engine/platform/DeviceInfo.h"

#include <openssl/rand.h>
#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SafeFile.h"

namespace engine {
namespace {

// Answers three separate questions about the machine, keeping no state in memory between calls.
// The identifier lives in a file: it is read, trimmed and checked, and when that yields nothing
// usable a new one is drawn and returned only after it has been written. The model name comes from
// firmware text, with placeholder values passed over in favour of what uname reports. The language
// comes from the first non-empty locale variable, cut to its language code and looked up in a
// fixed table, with Chinese split by script or region.
constexpr std::size_t kIdentifierBytes = 16;

// Both ends are cut by search: base() of the reverse search is one past the last character kept.
// Text of white space alone is already empty after the first erase, and the second then does
// nothing.
std::string Trim(std::string text) {
    const auto notSpace = [](unsigned char c) { return std::isspace(c) == 0; };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// Accepts exactly the form NewIdentifier produces, 16 bytes as 32 digits. Upper-case hex is
// refused, so a file holding it counts as damaged.
bool IsIdentifier(std::string_view text) {
    return text.size() == kIdentifierBytes * 2 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::optional<std::string> NewIdentifier() {
    std::array<unsigned char, kIdentifierBytes> bytes{};
    // The array holds only zeros until RAND_bytes returns 1, so any other result must not become
    // an identifier.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        return std::nullopt;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        // The high half goes first: byte 0xa7 gives 'a' and then '7', and 0x05 keeps its leading
        // zero as "05".
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0xf]);
    }
    return text;
}

// A file that cannot be opened gives an empty string, which IsPlaceholder also turns down.
// Trimming removes the line end that would spoil its exact comparison.
std::string ReadFirmwareText(const char* file) {
    std::ifstream in(file);
    if (!in) {
        return {};
    }
    return Trim(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// Placeholders that board makers leave in the firmware instead of a model name.
bool IsPlaceholder(std::string_view name) {
    constexpr std::array<std::string_view, 6> kPlaceholders = {
        "To be filled by O.E.M.", "System Product Name", "Default string", "Not Applicable", "None",
        "Not Specified"};
    return name.empty() ||
           std::find(kPlaceholders.begin(), kPlaceholders.end(), name) != kPlaceholders.end();
}

// The lambda takes unsigned char because std::tolower is undefined for a negative char.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

struct LanguageName {
    std::string_view code;
    std::string_view name;
};

// ISO 639 codes (with the old ones some systems still use) and the names the server knows.
constexpr std::array<LanguageName, 52> kLanguages = {{
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
    {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
    {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
    {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},
    {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},
    {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
    {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},
    {"th", "Thai"},          {"tr", "Turkish"},       {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},    {"hi", "Hindi"},         {"ms", "Malay"},
    {"fa", "Persian"},       {"tl", "Filipino"},      {"fil", "Filipino"},
    {"sw", "Swahili"},
}};

}  // namespace

std::string DeviceInfo::UniqueIdentifier() {
    const std::filesystem::path& folder = DataFolder::Path();
    if (folder.empty()) {
        Log::Error("DeviceInfo: no data folder in use; there is no device identifier");
        return {};
    }
    return UniqueIdentifier(folder);
}

// A valid stored value is returned without writing anything, which keeps the identifier the same
// from run to run.
std::string DeviceInfo::UniqueIdentifier(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kIdentifierFileName;
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    if (exists) {
        if (const std::optional<std::string> text = SafeFile::ReadText(file)) {
            const std::string stored = Trim(*text);
            if (IsIdentifier(stored)) {
                return stored;
            }
        }
        Log::Warning("DeviceInfo: \"" + file.string() +
                     "\" does not hold an identifier; it is kept aside and a new one is made");
        (void)SafeFile::KeepAside(file);
    }
    const std::optional<std::string> made = NewIdentifier();
    if (!made) {
        Log::Error("DeviceInfo: the system's random source failed; there is no device identifier");
        return {};
    }
    if (!SafeFile::Write(file, *made)) {
        return {};  // SafeFile logged why; an identifier that is not kept would not be stable
    }
    return *made;
}

std::string DeviceInfo::ModelName() {
    const std::string product = ReadFirmwareText("/sys/devices/virtual/dmi/id/product_name");
    if (!IsPlaceholder(product)) {
        return product;
    }
    utsname system{};
    if (::uname(&system) == 0) {
        return std::string(system.sysname) + " " + system.machine;
    }
    return "Unknown";
}

std::string DeviceInfo::SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset. The first filled one decides even when its language
        // is unknown: LC_ALL=C gives "Unknown" although LANG may name Korean.
        if (value != nullptr && *value != '\0') {
            return LanguageFromLocale(value);
        }
    }
    return "Unknown";
}

std::string DeviceInfo::LanguageFromLocale(std::string_view locale) {
    const std::size_t languageEnd = locale.find_first_of("_-.@");
    // Without a separator languageEnd is npos and the whole name is the code; "pt_BR.UTF-8" gives
    // "pt".
    const std::string language = Lower(locale.substr(0, languageEnd));
    if (language == "zh") {
        // substr would throw on npos, so a bare "zh" gets an empty rest and ends as simplified.
        const std::string rest = languageEnd == std::string_view::npos
                                     ? std::string()
                                     : Lower(locale.substr(languageEnd));
        // "zh_TW.UTF-8" leaves "_tw.utf-8" and "zh-Hant-SG" leaves "-hant-sg", both traditional.
        // "zh_Hans_HK" is simplified, as the region is tested only directly after the language.
        const bool traditional = rest.find("hant") != std::string::npos ||
                                 rest.starts_with("_tw") || rest.starts_with("-tw") ||
                                 rest.starts_with("_hk") || rest.starts_with("-hk") ||
                                 rest.starts_with("_mo") || rest.starts_with("-mo");
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const LanguageName& entry : kLanguages) {
        if (entry.code == language) {
            return std::string(entry.name);
        }
    }
    return "Unknown";
}

}  // namespace engine
