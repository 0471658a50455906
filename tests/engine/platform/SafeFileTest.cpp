// Crash-safe writes: content and backup after a write, and failed writes that change nothing.
#include "engine/platform/SafeFile.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <regex>

#include "engine/core/Log.h"
#include "engine/platform/TempFolder.h"

namespace engine {
namespace {

using testing::ReadRaw;
using testing::TempFolder;
using testing::WriteRaw;

// Runs SafeFile against real files in a fresh temporary folder and compares raw bytes, the backup
// and the log with what each call should leave behind. The base fixture supplies the folder, a
// target path and a scan for leftover temporary files. A derived fixture first seeds a current
// file and a backup, so that a failed write can be shown to have touched neither. Failures are
// real OS errors, provoked by a folder mode, a missing parent, a file size limit or a folder in
// the target's place.
class SafeFileTest : public ::testing::Test {
  protected:
    [[nodiscard]] bool HasTemporaryFiles() const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(_folder.Path())) {
            if (entry.path().extension() == ".tmp") {
                return true;
            }
        }
        return false;
    }

    TempFolder _folder;
    // Built from _folder, so it has to stay declared after it: members are initialised in
    // declaration order.
    std::filesystem::path _file = _folder / "save.json";
};

TEST_F(SafeFileTest, WriteThenReadGivesTheSameBytes) {
    std::vector<std::uint8_t> bytes(70000);
    // 7 is odd, so i * 7 modulo 256 passes through all 256 byte values, zero included; index 37
    // gives 259, stored as 3.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    }
    ASSERT_TRUE(SafeFile::Write(_file, bytes));
    EXPECT_EQ(SafeFile::Read(_file), bytes);

    // The length is spelled out because a plain literal would end at the nul: 4 + 1 + 8 = 13
    // characters.
    ASSERT_TRUE(SafeFile::Write(_file, std::string_view("text\0with nul", 13)));
    EXPECT_EQ(SafeFile::ReadText(_file), std::string("text\0with nul", 13));

    ASSERT_TRUE(SafeFile::Write(_file, std::string_view()));
    // An empty file must read as an empty string; nullopt, the result for a missing file, would
    // not compare equal.
    EXPECT_EQ(SafeFile::ReadText(_file), std::string());
    EXPECT_FALSE(HasTemporaryFiles());
}

TEST_F(SafeFileTest, BackupHoldsThePreviousContent) {
    ASSERT_TRUE(SafeFile::Write(_file, "first"));
    EXPECT_FALSE(std::filesystem::exists(SafeFile::BackupOf(_file)));
    ASSERT_TRUE(SafeFile::Write(_file, "second"));
    EXPECT_EQ(ReadRaw(_file), "second");
    EXPECT_EQ(ReadRaw(_folder / "save.json.bak"), "first");
    // The third write shows that the backup holds one generation: "second" takes the place of
    // "first".
    ASSERT_TRUE(SafeFile::Write(_file, "third"));
    EXPECT_EQ(ReadRaw(_file), "third");
    EXPECT_EQ(ReadRaw(SafeFile::BackupOf(_file)), "second");
    EXPECT_FALSE(HasTemporaryFiles());
}

TEST_F(SafeFileTest, StaleTemporaryFileFromACrashIsReplaced) {
    // The stale text is longer than "new", so reusing the file without truncating it would leave a
    // visible tail.
    WriteRaw(_folder / "save.json.tmp", "half written before a crash, and longer than the new");
    ASSERT_TRUE(SafeFile::Write(_file, "new"));
    EXPECT_EQ(ReadRaw(_file), "new");
    EXPECT_FALSE(HasTemporaryFiles());
}

TEST_F(SafeFileTest, ReadOfMissingFileIsSilentAndOfFolderIsLogged) {
    ScopedLogCapture log;
    EXPECT_EQ(SafeFile::Read(_folder / "nope"), std::nullopt);
    EXPECT_EQ(SafeFile::ReadText(_folder / "nope"), std::nullopt);
    // Checked before the folder is read, because the capture keeps collecting and the count of one
    // below must belong to that read alone.
    EXPECT_TRUE(log.Lines().empty()) << log.Text();

    EXPECT_EQ(SafeFile::Read(_folder.Path()), std::nullopt);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    EXPECT_TRUE(log.Contains(_folder.Path().string())) << log.Text();
    EXPECT_TRUE(log.Contains(std::strerror(EISDIR))) << log.Text();
}

// Every failing write must log the file and the OS error and leave the file, its backup
// and the folder exactly as they were.
class SafeFileFailureTest : public SafeFileTest {
  protected:
    void SetUp() override {
        // Seeded with raw writes, so the starting state does not depend on the code under test.
        WriteRaw(_file, "current");
        WriteRaw(SafeFile::BackupOf(_file), "previous");
    }

    void ExpectFailedAndUnchanged(const std::filesystem::path& target, int expectedError,
                                  const ScopedLogCapture& log) {
        // Stops the helper here when the count is wrong, which keeps Lines()[0] below from
        // indexing an empty list.
        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(target.string())) << log.Text();
        EXPECT_TRUE(log.Contains(std::strerror(expectedError))) << log.Text();
        EXPECT_EQ(ReadRaw(_file), "current");
        EXPECT_EQ(ReadRaw(SafeFile::BackupOf(_file)), "previous");
        EXPECT_FALSE(HasTemporaryFiles());
    }
};

// Root writes into read-only folders through its permission-override capabilities; this
// thread gives them up while the guard lives (capabilities are per thread), so the folder's
// mode holds for root too. For other users it changes nothing.
class ScopedNoPermissionOverride {
  public:
    ScopedNoPermissionOverride() {
        if (::syscall(SYS_capget, &_header, _saved) != 0) {
            return;
        }
        // The reduction is made on a copy, since _saved must stay as read for the destructor to
        // put back.
        __user_cap_data_struct reduced[2] = {_saved[0], _saved[1]};
        // Only the effective set shrinks. The capabilities stay in the permitted set, and that is
        // what lets the destructor raise them again.
        reduced[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        _dropped = ::syscall(SYS_capset, &_header, reduced) == 0;
    }
    ~ScopedNoPermissionOverride() {
        // If either system call failed in the constructor, nothing was changed and there is
        // nothing to restore.
        if (_dropped) {
            (void)::syscall(SYS_capset, &_header, _saved);
        }
    }
    ScopedNoPermissionOverride(const ScopedNoPermissionOverride&) = delete;
    ScopedNoPermissionOverride& operator=(const ScopedNoPermissionOverride&) = delete;

  private:
    // Version 3 spreads the capability bits over two structures, hence the arrays of two; pid 0
    // means the calling thread.
    __user_cap_header_struct _header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct _saved[2]{};
    bool _dropped = false;
};

TEST_F(SafeFileFailureTest, ReadOnlyFolder) {
    ASSERT_EQ(::chmod(_folder.Path().c_str(), 0500), 0);
    const ScopedNoPermissionOverride asPlainUser;
    const std::filesystem::path probe = _folder / "probe";
    // Proves that the folder really refuses new files before SafeFile is judged by it. If the
    // probe opens, it is removed and the mode restored first, because FAIL returns from the test.
    if (FILE* opened = std::fopen(probe.c_str(), "w")) {
        std::fclose(opened);
        std::filesystem::remove(probe);
        ::chmod(_folder.Path().c_str(), 0700);
        FAIL() << "chmod 0500 does not stop this process from writing into the folder";
    }
    ScopedLogCapture log;
    EXPECT_FALSE(SafeFile::Write(_file, "new"));
    ::chmod(_folder.Path().c_str(), 0700);
    ExpectFailedAndUnchanged(_file, EACCES, log);
}

TEST_F(SafeFileFailureTest, MissingFolder) {
    // The target differs from _file here, so the helper looks for this path in the log while still
    // checking that the seeded pair is intact.
    const std::filesystem::path target = _folder / "no-such-folder" / "save.json";
    ScopedLogCapture log;
    EXPECT_FALSE(SafeFile::Write(target, "new"));
    ExpectFailedAndUnchanged(target, ENOENT, log);
    EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
}

// A file size limit makes write() stop part way with EFBIG, which is how a full disk looks to
// the writer: the part already written must not become the file.
TEST_F(SafeFileFailureTest, RunningOutOfSpaceMidWrite) {
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Only the soft limit drops, so it can be raised again without privilege. At 4096 bytes it
    // cuts the 100000-byte write short.
    small.rlim_cur = 4096;
    // The default action of SIGXFSZ ends the process; ignored, the signal gives way to an EFBIG
    // error from write(). This must come before the limit is set.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    ScopedLogCapture log;
    const std::string big(100000, 'x');
    // The result is kept and checked later, once the process-wide limit and signal handler are
    // back.
    const bool written = SafeFile::Write(_file, big);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    ExpectFailedAndUnchanged(_file, EFBIG, log);
}

TEST_F(SafeFileFailureTest, TargetIsAFolder) {
    const std::filesystem::path target = _folder / "folder";
    std::filesystem::create_directory(target);
    ScopedLogCapture log;
    EXPECT_FALSE(SafeFile::Write(target, "new"));
    EXPECT_TRUE(std::filesystem::is_directory(target));
    // The particular OS error is left open here, so the shared helper, which wants an exact errno,
    // is not used.
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    EXPECT_TRUE(log.Contains(target.string())) << log.Text();
    EXPECT_FALSE(HasTemporaryFiles());
}

// Appended rather than "\"" + text, which GCC 12 -O3 flags with a false -Wrestrict.
std::string InQuotes(const std::string& text) {
    return std::string(1, '"').append(text).append(1, '"');
}

// Turns local calendar fields into a time point. std::tm counts years from 1900 and months from 0,
// so 2024 and 3 become 124 and 2.
std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute,
                                                int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // A negative value lets mktime work out whether summer time applies; a fixed 0 could move the
    // result by an hour.
    parts.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

TEST_F(SafeFileTest, KeepAsideUsesATimeStampAndNeverReplacesAnEarlierOne) {
    const auto when = LocalTime(2024, 3, 5, 7, 8, 9);
    const std::string base = _file.string() + ".damaged-20240305-070809";
    // Each round passes the same instant, so the stamp is already taken from the second round on
    // and the suffix has to grow to -2 and then -3.
    for (const std::string& expected : {base, base + "-2", base + "-3"}) {
        WriteRaw(_file, "damaged " + expected);
        ScopedLogCapture log;
        const std::optional<std::filesystem::path> aside = SafeFile::KeepAside(_file, when);
        ASSERT_TRUE(aside.has_value()) << log.Text();
        EXPECT_EQ(aside->string(), expected);
        EXPECT_EQ(ReadRaw(*aside), "damaged " + expected);
        EXPECT_FALSE(std::filesystem::exists(_file));
        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        // The quotes make the match exact: the original path is the beginning of each new name,
        // and the unsuffixed name is the beginning of the -2 and -3 ones.
        EXPECT_TRUE(log.Contains(InQuotes(_file.string()))) << log.Text();
        EXPECT_TRUE(log.Contains(InQuotes(expected))) << log.Text();
    }
}

TEST_F(SafeFileTest, KeepAsideNowAndOfAMissingFile) {
    WriteRaw(_file, "damaged");
    const std::optional<std::filesystem::path> aside = SafeFile::KeepAside(_file);
    ASSERT_TRUE(aside.has_value());
    // The current time is not known in advance, so only the shape of the name is checked: eight
    // digits, a dash and six digits.
    EXPECT_TRUE(std::regex_match(aside->filename().string(),
                                 std::regex(R"(save\.json\.damaged-\d{8}-\d{6})")))
        << *aside;

    ScopedLogCapture log;
    // The first call moved the file away, so this one finds nothing. Unlike Read, it logs a
    // missing file.
    EXPECT_EQ(SafeFile::KeepAside(_file), std::nullopt);
    EXPECT_TRUE(log.Contains(_file.string())) << log.Text();
}

}  // namespace
}  // namespace engine
