// A fresh folder of its own for a test, a benchmark or a fuzz target, removed with everything in
// it (read-only subfolders included) when the object goes. The tests, the benchmarks and the
// fuzz targets all use this one (header only: it needs none of the game's libraries).
//
// A folder that must go however the process ends (a fuzzer stops with _Exit or a signal, running
// no destructor) gets a watcher: a shell started by fork and exec that holds the read end of a
// pipe whose write end only this process has. When the process ends, however it ends, the
// kernel closes that end, the shell reads end-of-file and removes the folder. The watcher runs in
// a session of its own, so a Ctrl-C or a kill of the process group does not stop it too.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace mb_support {

class ScratchFolder {
  public:
    enum class Place {
        /// The system's temporary folder.
        Temporary,
        /// tmpfs ("/dev/shm") when the machine has a writable one, so that an fsync or a rename
        /// costs no disk time; the temporary folder otherwise.
        Memory,
    };

    /// A new empty folder "<prefix>-XXXXXX" (a unique suffix); throws std::runtime_error when
    /// none can be made.
    explicit ScratchFolder(std::string_view prefix, Place place = Place::Temporary) {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path shm = "/dev/shm";
        const fs::path base = place == Place::Memory && fs::is_directory(shm, error) &&
                                      ::access(shm.c_str(), W_OK) == 0
                                  ? shm
                                  : fs::temp_directory_path();
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed for " + pattern);
        }
        _path = pattern;
    }
    ~ScratchFolder() {
        MakeWritable();
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const {
        return _path / name;
    }

    /// Makes sure the folder is removed when this process ends, however it ends (a crash,
    /// _exit, SIGKILL): for a folder that lives as long as the process. Throws
    /// std::runtime_error when the watcher cannot be started.
    void RemoveWhenProcessEnds() const {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe for the watcher of " + _path.string());
        }
        // Everything the child needs is made before fork: after it, the child only makes system
        // calls (another thread may hold the allocator's lock).
        const std::string folder = _path.string();
        const char* const arguments[] = {"sh", "-c", "read -r _; rm -rf -- \"$0\"", folder.c_str(),
                                         nullptr};
        const pid_t watcher = ::fork();
        if (watcher == 0) {
            ::setsid();
            ::dup2(ends[0], STDIN_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::close_range(3, ~0U, 0);
            ::execv("/bin/sh", const_cast<char* const*>(arguments));
            ::_exit(127);
        }
        ::close(ends[0]);
        if (watcher < 0) {
            ::close(ends[1]);
            throw std::runtime_error("no watcher for " + _path.string());
        }
        // ends[1] stays open, unused, until the process ends.
    }

    /// Removes everything inside, keeping the folder (a fresh start for the next round; cheap
    /// enough for every input of a fuzz target, so read-only subfolders are left as they are).
    void Empty() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(_path, error)) {
            std::filesystem::remove_all(entry.path(), error);
        }
    }

  private:
    /// Subfolders made read-only must be writable again before they can be emptied.
    void MakeWritable() const {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(_path, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_directory(error)) {
                ::chmod(it->path().c_str(), 0700);
            }
        }
    }

    std::filesystem::path _path;
};

}  // namespace mb_support
