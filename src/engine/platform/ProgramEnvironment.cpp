// setenv with a record of the values it replaced.
#include "engine/platform/ProgramEnvironment.h"

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

// Changes variables in the process's own environment while keeping, for each name, the value from
// before its first change. Setting, restoring and building a child's environment share that one
// record under one mutex, so a name changed by a plain setenv elsewhere has no entry and reaches
// children as it stands. The mutex orders only these calls: a getenv on another thread does not
// wait for it.
extern char** environ;

namespace engine {
namespace {

// A name set here and the value it had before (none: it was not set).
std::map<std::string, std::optional<std::string>>& Replaced() {
    static std::map<std::string, std::optional<std::string>> replaced;
    return replaced;
}

std::mutex& ReplacedMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void ProgramEnvironment::PrepareForGameWindow() {
    if (!SessionBusKnown(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"))) {
        // An address of no known kind: libdbus gives up at once instead of forking a launcher.
        SetForThisProgram("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
    SetForThisProgram("XCOMPOSEFILE", "/dev/null");
}

bool ProgramEnvironment::SessionBusKnown(const char* address, const char* runtimeFolder) {
    if (address != nullptr && *address != '\0') {
        return true;
    }
    if (runtimeFolder == nullptr || *runtimeFolder == '\0') {
        return false;
    }
    const std::string socket = std::string(runtimeFolder) + "/bus";
    struct stat found {};
    // stat follows links, so a link to a socket counts, while a plain file or folder named "bus"
    // does not.
    return ::stat(socket.c_str(), &found) == 0 && S_ISSOCK(found.st_mode);
}

void ProgramEnvironment::SetForThisProgram(const std::string& name, const std::string& value) {
    std::lock_guard lock(ReplacedMutex());
    // Recorded on the first change only: after setting a name to "1" and then "2", the record
    // still holds what stood before "1".
    if (!Replaced().contains(name)) {
        const char* before = std::getenv(name.c_str());
        // Unset and empty stay apart: nullopt leads to unsetenv later, an empty string to a
        // variable set to "".
        Replaced()[name] = before != nullptr ? std::optional<std::string>(before) : std::nullopt;
    }
    ::setenv(name.c_str(), value.c_str(), 1);
}

void ProgramEnvironment::RestoreAll() {
    std::lock_guard lock(ReplacedMutex());
    for (const auto& [name, before] : Replaced()) {
        if (before) {
            ::setenv(name.c_str(), before->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    Replaced().clear();
}

std::vector<std::string> ProgramEnvironment::ForChildren() {
    std::lock_guard lock(ReplacedMutex());
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text(*entry);
        // Cuts at the first '=', so "A=b=c" has the name "A".
        const std::string name = text.substr(0, text.find('='));
        if (!Replaced().contains(name)) {
            entries.push_back(text);
        }
    }
    for (const auto& [name, before] : Replaced()) {
        if (before) {
            entries.push_back(name + "=" + *before);
        }
    }
    return entries;
}

}  // namespace engine
