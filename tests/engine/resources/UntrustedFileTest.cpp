// Reading files anyone may have placed: FIFOs, devices, links and oversized files are refused
// at once instead of hanging or flooding the reader.
#include "engine/resources/UntrustedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "engine/platform/SafeFile.h"
#include "engine/platform/TempFolder.h"

namespace engine {
namespace {

using testing::TempFolder;
using testing::WriteRaw;

// Puts things other than a modest regular file at a path and checks that UntrustedFile::Read
// returns an error text and no bytes. Each HostileCase pairs a function that creates one such
// thing with words the error must contain, and the fixture gives every run a fresh folder, so
// cases cannot meet. The same cases then go through SafeFile::Read, apart from the one refused
// only for its size. The plain tests cover files that are read, a missing file, links and a device
// named directly.
struct HostileCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;  // puts something at the path
    const char* reason;                                      // a fragment of the error
    bool smallLimitOnly = false;  // refused only because the test's limit is small
};

void PrintTo(const HostileCase& hostile, std::ostream* out) {
    *out << hostile.name;
}

class UntrustedFileTest : public ::testing::TestWithParam<HostileCase> {
  protected:
    // Must stay above _file, which is built from it: members are initialised in the order they are
    // declared.
    TempFolder _folder;
    std::filesystem::path _file = _folder / "BaseData.bin";
};

TEST_P(UntrustedFileTest, IsRefusedWithoutReading) {
    GetParam().make(_file);
    // The limit is in bytes: TooLarge writes 1025, one too many, while the other cases are refused
    // for what they are.
    const UntrustedFile::Result result = UntrustedFile::Read(_file, 1024);
    EXPECT_FALSE(result.bytes.has_value());
    // Something does lie at the path, so it must not be reported as absent.
    EXPECT_FALSE(result.missing);
    EXPECT_NE(result.error.find(GetParam().reason), std::string::npos) << result.error;
}

TEST_P(UntrustedFileTest, SafeFileReadOfTheDataFolderRefusesItToo) {
    // SafeFile::Read is called without the limit of 1024, so the 1025-byte file has no reason to
    // be refused there.
    if (GetParam().smallLimitOnly) {
        return;
    }
    GetParam().make(_file);
    EXPECT_EQ(SafeFile::Read(_file), std::nullopt);
}

// Opening a FIFO to read normally blocks until a writer comes, and none does here; /dev/zero has
// no end, so reading it whole would never finish. ASSERT_EQ may stand in the lambda because that
// returns nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, UntrustedFileTest,
    ::testing::Values(
        HostileCase{"Fifo", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
                    "FIFO"},
        HostileCase{"LinkToDevZero",
                    [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
                    "device"},
        HostileCase{"Folder", [](const auto& path) { std::filesystem::create_directory(path); },
                    "folder"},
        HostileCase{"TooLarge", [](const auto& path) { WriteRaw(path, std::string(1025, 'x')); },
                    "larger than", true}),
    [](const ::testing::TestParamInfo<HostileCase>& testInfo) { return testInfo.param.name; });

TEST(UntrustedFileReadTest, ReadsARegularFileWholeAndReportsAMissingOne) {
    TempFolder folder;
    WriteRaw(folder / "a.csv", "x,y\n1,2\n");
    std::string error;
    EXPECT_EQ(UntrustedFile::ReadText(folder / "a.csv", error), "x,y\n1,2\n");
    // The text is exactly 8 bytes long, so this shows that a file as large as the limit is still
    // read.
    EXPECT_EQ(UntrustedFile::ReadText(folder / "a.csv", error, 8), "x,y\n1,2\n");

    const UntrustedFile::Result missing = UntrustedFile::Read(folder / "b.csv");
    EXPECT_TRUE(missing.missing);
    EXPECT_FALSE(missing.bytes.has_value());
}

TEST(UntrustedFileReadTest, LinksAreFollowedOnlyWhenAllowed) {
    TempFolder folder;
    WriteRaw(folder / "real.json", "{}");
    std::filesystem::create_symlink(folder / "real.json", folder / "link.json");
    // No link mode is passed here, so this pins the default, which follows the link to real.json.
    EXPECT_TRUE(UntrustedFile::Read(folder / "link.json").bytes.has_value());
    const UntrustedFile::Result refused =
        UntrustedFile::Read(folder / "link.json", 1024, UntrustedFile::Links::Refuse);
    EXPECT_FALSE(refused.bytes.has_value());
    EXPECT_NE(refused.error.find("symbolic link"), std::string::npos) << refused.error;
}

// The path is the device itself, so the refusal cannot depend on there being a link, as it might
// in the LinkToDevZero case.
TEST(UntrustedFileReadTest, ADeviceNamedDirectlyIsRefused) {
    const UntrustedFile::Result result = UntrustedFile::Read("/dev/zero");
    EXPECT_FALSE(result.bytes.has_value());
    EXPECT_NE(result.error.find("device"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace engine
