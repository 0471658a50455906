// One commit of several files: written together, completed from the journal after a crash,
// and a journal that is not whole is never played.
#include "engine/platform/SaveJournal.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/SafeFile.h"
#include "engine/platform/TempFolder.h"

namespace engine {
namespace {

using testing::ReadRaw;
using testing::TempFolder;
using testing::WriteRaw;

// Checks that SaveJournal treats two files as one save: a commit writes both and leaves no
// journal, and recovery replays an intact journal over older files but refuses a damaged one. The
// crash is staged by encoding a journal and placing it in the folder with a raw write, so no
// commit is interrupted. Decoding is also tested alone, for the names it accepts.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class SaveJournalTest : public ::testing::Test {
  protected:
    std::vector<SaveJournal::File> Files(const std::string& a, const std::string& b) const {
        return {{_folder / "BaseData.bin", Bytes(a)}, {_folder / "prefs.json", Bytes(b)}};
    }

    TempFolder _folder;
};

TEST_F(SaveJournalTest, ACommitWritesEveryFileAndLeavesNoJournal) {
    ASSERT_TRUE(SaveJournal::Commit(Files("gold 5", "stars 3")));
    EXPECT_EQ(ReadRaw(_folder / "BaseData.bin"), "gold 5");
    EXPECT_EQ(ReadRaw(_folder / "prefs.json"), "stars 3");
    EXPECT_FALSE(std::filesystem::exists(_folder / SaveJournal::kFileName));
}

TEST_F(SaveJournalTest, AJournalACrashLeftIsPlayedAtStart) {
    WriteRaw(_folder / "BaseData.bin", "gold 4");
    WriteRaw(_folder / "prefs.json", "stars 2");
    // Encode alone touches neither target, which gives the state of a crash after the journal was
    // written and before the files were.
    const std::vector<std::uint8_t> journal = SaveJournal::Encode(Files("gold 5", "stars 3"));
    WriteRaw(_folder / SaveJournal::kFileName, std::string(journal.begin(), journal.end()));
    ScopedLogCapture log;
    ASSERT_TRUE(SaveJournal::Recover(_folder.Path()));
    EXPECT_EQ(ReadRaw(_folder / "BaseData.bin"), "gold 5");
    EXPECT_EQ(ReadRaw(_folder / "prefs.json"), "stars 3");
    EXPECT_FALSE(std::filesystem::exists(_folder / SaveJournal::kFileName));
}

TEST_F(SaveJournalTest, AJournalThatIsNotWholeIsKeptAsideAndNotPlayed) {
    WriteRaw(_folder / "BaseData.bin", "gold 4");
    std::vector<std::uint8_t> journal = SaveJournal::Encode(Files("gold 5", "stars 3"));
    // One flipped bit in the middle keeps the length the same, so the damage has to be found by
    // the checksum.
    journal[journal.size() / 2] ^= 0x01;
    WriteRaw(_folder / SaveJournal::kFileName, std::string(journal.begin(), journal.end()));
    ScopedLogCapture log;
    // Recovery still reports success: a damaged journal is moved out of the way and the older file
    // stays in force.
    EXPECT_TRUE(SaveJournal::Recover(_folder.Path()));
    EXPECT_EQ(ReadRaw(_folder / "BaseData.bin"), "gold 4");
    EXPECT_TRUE(log.Contains("checksum")) << log.Text();
    EXPECT_FALSE(std::filesystem::exists(_folder / SaveJournal::kFileName));
}

TEST(SaveJournalDecodeTest, ANameOutsideItsFolderIsRefused) {
    std::vector<SaveJournal::File> files;
    std::string why;
    EXPECT_FALSE(SaveJournal::Decode(SaveJournal::Encode({{"..", Bytes("x")}}), files, why));
    EXPECT_NE(why.find("outside"), std::string::npos) << why;
    ASSERT_TRUE(SaveJournal::Decode(SaveJournal::Encode({{"a/b.bin", Bytes("x")}}), files, why));
    // Only the last part of "a/b.bin" survives the round trip, so a decoded name carries no
    // folder.
    EXPECT_EQ(files.at(0).path, "b.bin");
}

}  // namespace
}  // namespace engine
