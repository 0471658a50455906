// Crash-safe writes through POSIX calls (open, write, fsync, rename), and whole-file reads.
#include "engine/platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Built by appending: GCC 12 at -O3 gives a false -Wrestrict for "literal" + std::string&&.
std::string Quoted(const std::filesystem::path& path) {
    std::string text;
    text.reserve(path.native().size() + 2);
    text += '"';
    text += path.native();
    text += '"';
    return text;
}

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
    if (::rename(file.c_str(), backup.c_str()) != 0) {
        if (errno != ENOENT) {
            LogFailure(file, "keeping the previous copy as", backup, errno);
            ::unlink(temporary.c_str());
            return false;
        }
        hadFile = false;
    }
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
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            Log::Error("SafeFile: cannot read " + Quoted(file) + ": " + OsError(errno));
        }
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        Log::Error("SafeFile: cannot read " + Quoted(file) + ": " + OsError(error));
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    // The size is only a hint: the loop reads to the end whatever the file really holds.
    bytes.reserve(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0));
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            Log::Error("SafeFile: cannot read " + Quoted(file) + ": " + OsError(error));
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> SafeFile::ReadText(const std::filesystem::path& file) {
    std::optional<std::vector<std::uint8_t>> bytes = Read(file);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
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
