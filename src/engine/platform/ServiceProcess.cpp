// posix_spawnp with an argument vector; children kept in a list until reaped.
#include "engine/platform/ServiceProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/ProgramEnvironment.h"

namespace engine {
namespace {

// Starts programs without waiting for them and remembers each process id until waitpid has
// collected it. Start reaps the ended children, then spawns and records the new one; WaitForAll
// blocks until the rest have ended. Both hold this mutex, which guards the list, and ReapEnded
// relies on its caller holding it. OnPath uses none of that state.
std::mutex g_mutex;
std::vector<pid_t> g_children;

void ReapEnded() {
    std::erase_if(g_children, [](pid_t child) {
        int status = 0;
        const pid_t result = ::waitpid(child, &status, WNOHANG);
        // With WNOHANG a result of 0 means the child still runs, so it stays listed. ECHILD means
        // there is nothing left to wait for under that id, so it is dropped too.
        return result == child || (result < 0 && errno == ECHILD);
    });
}

}  // namespace

bool ServiceProcess::Start(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front().empty()) {
        Log::Error("ServiceProcess: no program to start");
        return false;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        // The pointers lead into the caller's strings, which outlive the spawn call; the cast is
        // needed because posix_spawnp takes non-const pointers.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // The environment the game was started with, not the one it set for its own libraries.
    std::vector<std::string> environment = ProgramEnvironment::ForChildren();
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    std::lock_guard lock(g_mutex);
    ReapEnded();
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so errno is not consulted.
    const int error = ::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), envp.data());
    if (error != 0) {
        Log::Warning("ServiceProcess: could not start \"" + arguments.front() +
                     "\": " + std::strerror(error));
        return false;
    }
    g_children.push_back(child);
    return true;
}

bool ServiceProcess::OnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr || program.empty() || program.find('/') != std::string_view::npos) {
        return false;
    }
    std::string_view folders(path);
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        if (!folder.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / program;
            // X_OK also succeeds on a folder that may be searched, hence the separate directory
            // test.
            if (::access(candidate.c_str(), X_OK) == 0 &&
                !std::filesystem::is_directory(candidate)) {
                return true;
            }
        }
        // "/usr/bin::/bin" yields "/usr/bin", an empty part that is skipped, and "/bin"; without a
        // further colon the rest becomes empty and the loop ends.
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    }
    return false;
}

void ServiceProcess::WaitForAll() {
    std::lock_guard lock(g_mutex);
    for (pid_t child : g_children) {
        int status = 0;
        // A signal can interrupt the wait, which is then repeated; any other error ends it. The
        // mutex stays held meanwhile, so a Start on another thread waits as well.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    g_children.clear();
}

}  // namespace engine
