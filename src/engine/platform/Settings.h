// Settings supplied with the app (server address, keys, advert and leaderboard ids, time-outs):
// text values by key from the shipped "settings.json", a "settings.json" in the data folder and
// the environment, later layers replacing earlier ones.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Design: every value is text; GetInt reads numbers out of it. The shipped file lists every key
// the app knows, with empty values, so that a key is always overridable from the environment
// as MB_<KEY> (upper case, other characters as '_': "server_url" is MB_SERVER_URL). Values are
// often secret, so nothing here ever logs one; messages name keys and files only.
class Settings {
  public:
    /// Reads an environment variable; nullptr when it is not set.
    using Environment = std::function<const char*(const char*)>;

    /// Name of the settings file, shipped under the asset roots and read from the data folder.
    static constexpr const char* kFileName = "settings.json";

    /// An empty set.
    Settings() = default;

    /// Adds or replaces the values of `text`, a JSON object whose values are strings (numbers
    /// and booleans are kept as their JSON text). False (one line naming `source`, nothing
    /// changed) when it is not such an object.
    bool MergeJson(std::string_view text, std::string_view source);
    /// MergeJson of a file's content. A missing file changes nothing and is not an error.
    bool MergeFile(const std::filesystem::path& file);
    /// For every key known so far, the variable EnvironmentName(key) replaces its value when it
    /// is set (even to the empty text). `environment` defaults to the process environment.
    void MergeEnvironment(const Environment& environment = {});

    /// Sets one value.
    void Set(std::string_view key, std::string value);
    /// The value of `key`, or `fallback` when the key is unknown.
    [[nodiscard]] std::string Get(std::string_view key, std::string_view fallback = "") const;
    /// True when `key` has a value that is not empty.
    [[nodiscard]] bool Has(std::string_view key) const;
    /// The value of `key` as a whole decimal number, or `fallback` when the key is unknown or
    /// empty; a value that is not such a number (or out of int range) logs and gives `fallback`.
    [[nodiscard]] int GetInt(std::string_view key, int fallback) const;

    /// "MB_" and `key` in upper case, characters other than letters and digits as '_'.
    [[nodiscard]] static std::string EnvironmentName(std::string_view key);

    /// The standard layers: the shipped "settings" text resource, then "settings.json" in the
    /// data folder in use (when there is one), then the environment. A damaged layer is logged
    /// and skipped; the others still apply.
    [[nodiscard]] static Settings LoadStandard();
    /// The settings the app uses: the installed set, else the current engine's (given to it, or
    /// its own LoadStandard() made on first use); made once for the process outside engines.
    [[nodiscard]] static Settings& Instance();
    /// Installs `settings` for every engine of the process (not owned; it must outlive its
    /// installation); nullptr uninstalls.
    static void SetInstance(Settings* settings);
    /// The installed set, or nullptr; unlike Instance() this never falls back.
    [[nodiscard]] static Settings* Installed();

  private:
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace engine
