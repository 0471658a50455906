// Crash-safe whole-file writes and reads for preferences and save files: a write either
// replaces the file completely or leaves it (and its previous copy) as it was.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Design: a write goes to "<file>.tmp" in the same folder, which is flushed and synced before
// anything else is touched, so a crash or a full disk can only ever lose the temporary file.
// Then the current file becomes "<file>.bak" and the temporary file takes its name, both by
// rename, and the folder is synced so the new names are on disk too. A crash between the two
// renames leaves no "<file>" but a good "<file>.bak", which readers treat as the file.
// Every step is a checked POSIX call; a failure logs one line with the OS error and undoes
// what was done.
class SafeFile {
  public:
    /// Replaces `file` with `bytes` crash-safely; the old content becomes BackupOf(file).
    /// Returns false (one log line, nothing changed, no temporary file left) on any failure.
    static bool Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
    /// Text overload of Write; the text is stored byte for byte.
    static bool Write(const std::filesystem::path& file, std::string_view text);

    /// Whole content of `file`; nullopt when it is missing (silently) or unreadable (logged):
    /// only a regular file that is not a symbolic link, of at most UntrustedFile::kDefaultLimit
    /// bytes, is read.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> Read(
        const std::filesystem::path& file);
    /// Whole content of `file` as text, byte for byte; same rules as Read.
    [[nodiscard]] static std::optional<std::string> ReadText(const std::filesystem::path& file);

    /// Runs after every Write that succeeded, with the file written: where the folder lives on
    /// storage of its own (the web build's IndexedDB), the platform carries the change there.
    using AfterWrite = void (*)(const std::filesystem::path& file);
    /// Installs `hook` (nullptr: none), replacing the one installed before.
    static void SetAfterWrite(AfterWrite hook);

    /// How many fsync and rename calls (the commit points) this process has made so far.
    /// MB_CRASH_AT_COMMIT_POINT=N in the environment kills the process at the N-th one.
    [[nodiscard]] static std::uint64_t CommitPoints();

    /// "<file>.bak": where Write keeps the previous content of `file`.
    [[nodiscard]] static std::filesystem::path BackupOf(const std::filesystem::path& file);

    /// Renames a damaged `file` to "<file>.damaged-YYYYMMDD-HHMMSS" (local time now, "-2",
    /// "-3"... when taken) so it is never overwritten; logs both names. Nullopt on failure.
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file);
    /// KeepAside with the time stamp taken from `when` instead of the system clock.
    static std::optional<std::filesystem::path> KeepAside(
        const std::filesystem::path& file, std::chrono::system_clock::time_point when);
};

}  // namespace engine
