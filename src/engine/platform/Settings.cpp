// Settings layers: JSON objects of text values, then the environment.
#include "engine/platform/Settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/CurrentService.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SafeFile.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Builds one map of text values from layers and serves typed reads from it. LoadStandard applies
// the shipped resource, the data folder's file and the environment in that order, each merge
// overwriting what came before. Instance passes this pointer to CurrentService along with two ways
// to make a standard set, while SetInstance and Installed only write and read it.
Settings* g_installed = nullptr;

}  // namespace

bool Settings::MergeJson(std::string_view text, std::string_view source) {
    // The last argument turns exceptions off: a syntax error gives a discarded value, tested next.
    const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning("Settings: " + std::string(source) +
                     " is not a JSON object of settings; it was not used");
        return false;
    }
    // Values are gathered here first so that a refusal leaves the set unchanged: {"a": "1", "b":
    // []} fails at "b" and "a" is not applied either.
    std::map<std::string, std::string, std::less<>> layer;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            layer[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            // dump() gives the JSON text, so 30 becomes "30" and true becomes "true".
            layer[key] = value.dump();
        } else {
            Log::Warning("Settings: " + std::string(source) + ": \"" + key +
                         "\" is not text, a number or true/false; the file was not used");
            return false;
        }
    }
    for (auto& [key, value] : layer) {
        _values[key] = std::move(value);
    }
    return true;
}

bool Settings::MergeFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return true;
    }
    const std::optional<std::string> text = SafeFile::ReadText(file);
    if (!text) {
        return false;  // SafeFile logged why
    }
    return MergeJson(*text, file.string());
}

void Settings::MergeEnvironment(const Environment& environment) {
    // Only keys already in the map are looked up, so the environment can replace a value but never
    // add a key. This step therefore has to follow the layers that supply the keys.
    for (auto& [key, value] : _values) {
        const std::string name = EnvironmentName(key);
        const char* found = environment ? environment(name.c_str()) : std::getenv(name.c_str());
        if (found != nullptr) {
            value = found;
        }
    }
}

void Settings::Set(std::string_view key, std::string value) {
    _values[std::string(key)] = std::move(value);
}

std::string Settings::Get(std::string_view key, std::string_view fallback) const {
    const auto found = _values.find(key);
    // A known key with an empty value returns the empty text, not `fallback`; Has and GetInt treat
    // such a key as having no value.
    return found == _values.end() ? std::string(fallback) : found->second;
}

bool Settings::Has(std::string_view key) const {
    const auto found = _values.find(key);
    return found != _values.end() && !found->second.empty();
}

int Settings::GetInt(std::string_view key, int fallback) const {
    const auto found = _values.find(key);
    if (found == _values.end() || found->second.empty()) {
        return fallback;
    }
    const std::string& text = found->second;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so "30s"
    // would read as 30 without the test on `end`. A leading space or '+' is refused as well, while
    // "-5" is accepted.
    if (error != std::errc() || end != text.data() + text.size()) {
        Log::Warning("Settings: \"" + std::string(key) +
                     "\" is not a whole number in range; using " + std::to_string(fallback));
        return fallback;
    }
    return value;
}

std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "MB_";
    for (char c : key) {
        // isalnum and toupper are undefined for negative values, which a plain char can hold. The
        // limit of 0x80 keeps the result ASCII in any locale; each byte of a longer UTF-8
        // character becomes its own '_'.
        const auto byte = static_cast<unsigned char>(c);
        name.push_back(
            std::isalnum(byte) != 0 && byte < 0x80 ? static_cast<char>(std::toupper(byte)) : '_');
    }
    return name;
}

Settings Settings::LoadStandard() {
    Settings settings;
    if (const auto shipped = Resources::Instance().LoadText("settings")) {
        settings.MergeJson(shipped->Text(), "the shipped settings");
    }
    if (const std::filesystem::path& folder = DataFolder::Path(); !folder.empty()) {
        settings.MergeFile(folder / kFileName);
    }
    settings.MergeEnvironment();
    return settings;
}

Settings& Settings::Instance() {
    return CurrentService<Settings>(
        g_installed, [] { return std::make_unique<Settings>(LoadStandard()); },
        []() -> Settings& {
            // Built on the first call that needs it and kept until the process ends, so later
            // calls outside an engine share one set.
            static Settings standard = LoadStandard();
            return standard;
        });
}

void Settings::SetInstance(Settings* settings) {
    g_installed = settings;
}

Settings* Settings::Installed() {
    return g_installed;
}

}  // namespace engine
