// Crash-safe writes through POSIX calls (open, write, fsync, rename), and whole-file reads.
#include "engine/platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/UntrustedFile.h"
#include "engine/text/Quoted.h"

namespace engine {
namespace {

std::string OsError(int error) {
    return std::strerror(error);
}

void LogFailure(const std::filesystem::path& file, std::string_view what,
                const std::filesystem::path& concerned, int error) {
    Log::Error("SafeFile: cannot write " + Quoted(file) + ": " + std::string(what) + " " +
               Quoted(concerned) + " failed: " + OsError(error));
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// Crash injection for the crash test: with MB_CRASH_AT_COMMIT_POINT=N in the environment the
// process kills itself (SIGKILL, as a phone's task killer would) at the N-th fsync or rename
// of the run, before the call. Costs one comparison when the variable is not set.
std::uint64_t& CommitPointCount() {
    static std::uint64_t count = 0;
    return count;
}

void CommitPoint() {
    static const std::uint64_t crashAt = [] {
        const char* text = std::getenv("MB_CRASH_AT_COMMIT_POINT");
        return text != nullptr ? std::strtoull(text, nullptr, 10) : 0ull;
    }();
    if (++CommitPointCount() == crashAt) {
        ::kill(::getpid(), SIGKILL);
    }
}

// Returns 0 or the errno of the first failing call; closes the descriptor in every case.
int WriteAllAndSync(int fd, std::span<const std::uint8_t> bytes) {
    int error = 0;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    if (error == 0) {
        CommitPoint();
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    // close can report a delayed write error (NFS and some full-disk cases), so it counts.
    if (::close(fd) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    return error;
}

int SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    CommitPoint();
    if (::fsync(fd) != 0) {
        error = errno;
    }
    ::close(fd);
    return error;
}

bool CheckTarget(const std::filesystem::path& file, std::string_view action) {
    if (file.empty() || !file.has_filename()) {
        Log::Error("SafeFile: cannot " + std::string(action) + " " + Quoted(file) +
                   ": not a file name");
        return false;
    }
    return true;
}

std::string TimeStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) {
        return "00000000-000000";
    }
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string(text, length);
}

SafeFile::AfterWrite& AfterWriteHook() {
    static SafeFile::AfterWrite hook = nullptr;
    return hook;
}

}  // namespace

bool SafeFile::Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    if (!CheckTarget(file, "write")) {
        return false;
    }
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        Log::Error("SafeFile: cannot write " + Quoted(file) + ": it is a folder");
        return false;
    }

    const std::filesystem::path temporary = WithSuffix(file, ".tmp");
    const std::filesystem::path backup = BackupOf(file);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        LogFailure(file, "creating", temporary, errno);
        return false;
    }
    if (const int error = WriteAllAndSync(fd, bytes); error != 0) {
        LogFailure(file, "writing", temporary, error);
        ::unlink(temporary.c_str());
        return false;
    }

    bool hadFile = true;
    CommitPoint();
    if (::rename(file.c_str(), backup.c_str()) != 0) {
        if (errno != ENOENT) {
            LogFailure(file, "keeping the previous copy as", backup, errno);
            ::unlink(temporary.c_str());
            return false;
        }
        hadFile = false;
    }
    CommitPoint();
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        // Put the current file back; the backup it replaced cannot be recovered, but the
        // file itself must not go missing because of a failed save.
        if (hadFile) {
            ::rename(backup.c_str(), file.c_str());
        }
        LogFailure(file, "renaming", temporary, error);
        ::unlink(temporary.c_str());
        return false;
    }
    // The new content is in place; if the folder cannot be synced the renames may not
    // survive a power loss, which the caller has to hear about even though nothing is undone.
    if (const int error = SyncFolder(FolderOf(file)); error != 0) {
        LogFailure(file, "syncing the folder", FolderOf(file), error);
        return false;
    }
    if (AfterWriteHook() != nullptr) {
        AfterWriteHook()(file);
    }
    return true;
}

void SafeFile::SetAfterWrite(AfterWrite hook) {
    AfterWriteHook() = hook;
}

bool SafeFile::Write(const std::filesystem::path& file, std::string_view text) {
    return Write(file, std::span<const std::uint8_t>(
                           reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> SafeFile::Read(const std::filesystem::path& file) {
    if (!CheckTarget(file, "read")) {
        return std::nullopt;
    }
    // Whatever is in the data folder may have been put there by anyone: plain files only, of a
    // bounded size, so a FIFO, a device or a link to /dev/zero cannot hang or flood the game.
    UntrustedFile::Result result =
        UntrustedFile::Read(file, UntrustedFile::kDefaultLimit, UntrustedFile::Links::Refuse);
    if (!result.bytes && !result.missing) {
        Log::Error("SafeFile: cannot read " + Quoted(file) + ": " + result.error);
    }
    return std::move(result.bytes);
}

std::optional<std::string> SafeFile::ReadText(const std::filesystem::path& file) {
    std::optional<std::vector<std::uint8_t>> bytes = Read(file);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

std::uint64_t SafeFile::CommitPoints() {
    return CommitPointCount();
}

std::filesystem::path SafeFile::BackupOf(const std::filesystem::path& file) {
    return WithSuffix(file, ".bak");
}

std::optional<std::filesystem::path> SafeFile::KeepAside(const std::filesystem::path& file) {
    return KeepAside(file, std::chrono::system_clock::now());
}

std::optional<std::filesystem::path> SafeFile::KeepAside(
    const std::filesystem::path& file, std::chrono::system_clock::time_point when) {
    if (!CheckTarget(file, "keep aside")) {
        return std::nullopt;
    }
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        Log::Error("SafeFile: cannot keep aside " + Quoted(file) + ": " + OsError(errno));
        return std::nullopt;
    }
    const std::filesystem::path base = WithSuffix(file, ".damaged-" + TimeStamp(when));
    constexpr int kMaxTries = 1000;
    for (int attempt = 1; attempt <= kMaxTries; ++attempt) {
        const std::filesystem::path candidate =
            attempt == 1 ? base
                         : WithSuffix(base, std::string(1, '-').append(std::to_string(attempt)));
        if (::lstat(candidate.c_str(), &info) == 0) {
            continue;
        }
        if (errno != ENOENT) {
            Log::Error("SafeFile: cannot keep aside " + Quoted(file) + ": checking " +
                       Quoted(candidate) + " failed: " + OsError(errno));
            return std::nullopt;
        }
        if (::rename(file.c_str(), candidate.c_str()) != 0) {
            Log::Error("SafeFile: cannot keep aside " + Quoted(file) + " as " + Quoted(candidate) +
                       ": " + OsError(errno));
            return std::nullopt;
        }
        // Without the sync a power loss could bring the damaged file back under its old name.
        SyncFolder(FolderOf(file));
        Log::Warning("SafeFile: kept damaged " + Quoted(file) + " aside as " + Quoted(candidate));
        return candidate;
    }
    Log::Error("SafeFile: cannot keep aside " + Quoted(file) + ": " + std::to_string(kMaxTries) +
               " names \"" + base.filename().string() + "[-N]\" are taken");
    return std::nullopt;
}

}  // namespace engine
