// Where the data folder is by default, and choosing and creating the one in use.
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Works out a default data folder, and creates and remembers the one in use. Default only computes
// a path; nothing is created or stored until a path is given to Use. Use stores the folder as an
// absolute path once every check has passed, and Path and PrefsFile read that stored value. Until
// the first successful Use both return an empty path.
constexpr const char* kFolderName = "merge-brigade";

// Holds the folder for the whole process; an empty path means none has been chosen.
std::filesystem::path& CurrentFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return {};
    }
    std::filesystem::path path(value);
    // A relative value counts as unset, since the folder would otherwise move with the working
    // directory.
    return path.is_absolute() ? path : std::filesystem::path();
}

// HOME can be missing for services and some test runners; the password database still
// knows the user's home folder.
std::filesystem::path HomeFolder() {
    std::filesystem::path home = AbsoluteFromEnvironment("HOME");
    if (!home.empty()) {
        return home;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, so a fixed size stands in.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown user is not an error to getpwuid_r: it returns 0 and leaves found null, so both
    // are tested. The strings of the entry live in buffer, which is why the folder is copied into
    // a path here.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        std::filesystem::path fromDatabase(found->pw_dir);
        if (fromDatabase.is_absolute()) {
            return fromDatabase;
        }
    }
    return {};
}

}  // namespace

// XDG_DATA_HOME=/srv/data gives /srv/data/merge-brigade. Without it, HOME=/home/u gives
// /home/u/.local/share/merge-brigade.
std::filesystem::path DataFolder::Default() {
    const std::filesystem::path dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (!dataHome.empty()) {
        return dataHome / kFolderName;
    }
    const std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        Log::Warning(
            "DataFolder: no home folder (HOME unset and unknown to the user database); using "
            "\"merge-brigade\" in the current folder");
        std::error_code error;
        // The overload with an error code does not throw; on failure it gives an empty path, and
        // the result is the bare folder name.
        return std::filesystem::current_path(error) / kFolderName;
    }
    return home / ".local" / "share" / kFolderName;
}

const std::filesystem::path& DataFolder::Path() {
    // Keeps the log to one line however often the path is asked for.
    static bool warned = false;
    if (CurrentFolder().empty() && !warned) {
        warned = true;
        Log::Error("DataFolder: no data folder in use yet (DataFolder::Use was not called)");
    }
    return CurrentFolder();
}

bool DataFolder::Use(const std::filesystem::path& folder) {
    if (folder.empty()) {
        Log::Error("DataFolder: cannot use an empty path as the data folder");
        return false;
    }
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) {
        Log::Error("DataFolder: cannot use \"" + folder.string() + "\": " + error.message());
        return false;
    }
    absolute = absolute.lexically_normal();
    // A trailing separator leaves an empty file name: "/srv/x/../saves/" is normalised to
    // "/srv/saves/" and becomes "/srv/saves". The root "/" has no relative part and stays as it
    // is.
    if (!absolute.has_filename() && absolute.has_relative_path()) {
        absolute = absolute.parent_path();  // "saves/" and "saves" are the same folder
    }
    // Tests the error, not the return value, because create_directories also returns false when
    // the folder already exists.
    if (std::filesystem::create_directories(absolute, error); error) {
        Log::Error("DataFolder: cannot create \"" + absolute.string() + "\": " + error.message());
        return false;
    }
    if (!std::filesystem::is_directory(absolute, error)) {
        Log::Error("DataFolder: cannot use \"" + absolute.string() + "\": it is not a folder");
        return false;
    }
    // Assigned last, so a failed call leaves the former folder in use.
    CurrentFolder() = absolute;
    return true;
}

std::filesystem::path DataFolder::PrefsFile() {
    const std::filesystem::path& folder = Path();
    // Joining a name to an empty path would give a relative file in the current folder, so
    // emptiness is passed on instead.
    return folder.empty() ? std::filesystem::path() : folder / kPrefsFileName;
}

}  // namespace engine
