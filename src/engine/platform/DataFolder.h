// The persistent data folder where saves and preferences live: the per-user default, or the
// folder the program chose (--data-dir).
#pragma once

#include <filesystem>

namespace engine {

class DataFolder {
  public:
    /// Name of the preferences store's file inside the data folder.
    static constexpr const char* kPrefsFileName = "prefs.json";

    /// $XDG_DATA_HOME/merge-brigade, or $HOME/.local/share/merge-brigade when XDG_DATA_HOME is
    /// unset, empty or not absolute. Read from the environment on every call; creates nothing.
    [[nodiscard]] static std::filesystem::path Default();
    /// The folder in use (absolute), or an empty path (logged once) before Use() succeeded.
    [[nodiscard]] static const std::filesystem::path& Path();
    /// Creates `folder` (and its parents) when missing and makes it the folder in use.
    /// False (logged, folder in use unchanged) when it is empty, not a folder or cannot be made.
    static bool Use(const std::filesystem::path& folder);
    /// Path() / kPrefsFileName, or an empty path before Use() succeeded.
    [[nodiscard]] static std::filesystem::path PrefsFile();
};

}  // namespace engine
