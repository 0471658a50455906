// SaveData start-up: first-run files and their read-back, versions, and what happens to
// damaged files and failed writes.
#include "game/player/SaveData.h"
#include "game/player/SaveNotices.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "PlayerTest.h"
#include "engine/core/Log.h"
#include "game/player/InvenDataText.h"
#include "game/player/SaveFileContainer.h"

namespace {

using player_test::kStart;
using player_test::kToday;
using player_test::kTomorrow;

std::string N(engine::Ticks ticks) {
    return std::to_string(ticks);
}

// The text is compared whole, so the names and order of the fields are pinned along with their
// values. The times hold only for a start at kStart, 2024-03-10 15:30: the fuel clock begins at
// that moment, the fuel advert allowance resets at the coming midnight, and the daily gift carries
// the midnight already past.
std::string FirstRunBaseText() {
    return "{\"version\":1,\"userLevel\":1,\"userExp\":0,\"curFuel\":50,\"fuelLastChargeTime\":" +
           N(kStart) +
           ",\"curGem\":500,\"curGold\":100000,\"fuelAdsNextResetTime\":" + N(kTomorrow) +
           ",\"fuelAdsRemainTime\":" + N(kStart) +
           ",\"fuelAdsRemainCount\":5,\"dailyGiftClaim\":0,\"dailyGiftNextTime\":" + N(kToday) +
           "}";
}

// The inventory is not JSON as a whole: names and values are joined by "-" and "_", a total comes
// before its key and value pairs, and each tank's value is a small JSON object. The eight kinds
// come from the fixture's table, so a change to FillTables changes this text too.
std::string FirstRunInvenText() {
    std::string text = "version-1_inventotal-8";
    for (int kind = 0; kind < 8; ++kind) {
        // Kinds 0 to 5 are owned from the start and 6 and 7 are not, which agrees with deck 0
        // below holding exactly 0 to 5.
        text += "_key-" + std::to_string(kind) + "_value-{\"tableIndex\":" + std::to_string(kind) +
                ",\"isGain\":" + (kind < 6 ? "true" : "false") +
                ",\"level\":1,\"remainPiece\":0,\"totalPiece\":0}";
    }
    return text +
           "_decktotal-5_key-0_value-0,1,2,3,4,5_key-1_value-_key-2_value-_key-3_value-_key-4_"
           "value-";
}

// Both reset times are the coming midnight. The two times that hold an advert back are the start
// itself, so neither keeps the player waiting.
std::string FirstRunShopText() {
    return "{\"version\":1,\"shopResetTime\":" + N(kTomorrow) +
           ",\"shopAdsResetTime\":" + N(kStart) + ",\"shopGemAdsResetTime\":" + N(kTomorrow) +
           ",\"shopGemAdsRemainTime\":" + N(kStart) + ",\"shopGemAdsRemainCount\":3}";
}

// The files of the folder kept aside from `prefix` or from its previous copy.
std::vector<std::string> KeptAside(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Calling rfind with position 0 tests only the beginning of the name. "BaseData.bin"
        // therefore also matches names made from "BaseData.bin.bak", while the ".damaged-" part
        // leaves out the live file and its previous copy. The order of the result is whatever the
        // directory gives, so callers must not rely on it.
        if (name.rfind(prefix, 0) == 0 && name.find(".damaged-") != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

class SaveDataTest : public player_test::PlayerTest {};

TEST_F(SaveDataTest, FirstRunWritesTheThreeFilesAndASecondRunReadsThemBackUnchanged) {
    SaveData* started = Start();
    EXPECT_EQ(SaveData::Instance(), started);
    EXPECT_EQ(TextOf("BaseData.bin"), FirstRunBaseText());
    EXPECT_EQ(TextOf("InvenData.bin"), FirstRunInvenText());
    EXPECT_EQ(TextOf("ShopData.bin"), FirstRunShopText());
    // Raw bytes are kept besides the texts because a second write of an equal record would pass a
    // comparison of texts.
    const std::string base = RawOf("BaseData.bin");
    const std::string inven = RawOf("InvenData.bin");
    const std::string shop = RawOf("ShopData.bin");

    // An hour later first-run values would differ, so equal texts mean the files were read.
    clock.AdvanceSeconds(3600);
    Restart();
    // The cast narrows the record to its stored fields, so that ToJson writes the same set of
    // fields as the file holds.
    EXPECT_EQ(engine::ToJson(static_cast<const BaseDataFields&>(*SaveData::baseData)),
              FirstRunBaseText());
    EXPECT_EQ(InvenDataText::Write(*SaveData::invenData), FirstRunInvenText());
    EXPECT_EQ(engine::ToJson(*SaveData::shopData), FirstRunShopText());
    // Loading must fill the separate Value member as well as the plain field, or the two would
    // disagree after a restart.
    EXPECT_EQ(SaveData::baseData->fuelLastChargeTimeValue.value(), kStart);
    // Nothing was written again (the fillers would have changed the bytes).
    EXPECT_EQ(RawOf("BaseData.bin"), base);
    EXPECT_EQ(RawOf("InvenData.bin"), inven);
    EXPECT_EQ(RawOf("ShopData.bin"), shop);
}

TEST_F(SaveDataTest, EveryChangeIsOnDiskAtOnce) {
    Start();
    // The argument is a change and not a new amount: 100000 - 100 gives the 99900 expected below.
    ASSERT_TRUE(SaveData::baseData->SetGold(-100));
    SaveData::invenData->DelectDeckTank(0, 3);
    // Kind 7 is not owned on a first run, so this also shows that pieces are counted for a tank
    // the player does not have yet.
    SaveData::invenData->GainTankPiece(7, 4);
    SaveData::shopData->SetShopAdsTime();

    // No Save call comes before this, so whatever the new run finds was written by the setters
    // themselves.
    Restart();
    EXPECT_EQ(SaveData::baseData->curGold, 99900);
    EXPECT_EQ(SaveData::baseData->curGoldValue.value(), 99900);
    EXPECT_EQ(SaveData::invenData->decklist[0], (std::vector<int>{0, 1, 2, 4, 5}));
    ASSERT_NE(SaveData::invenData->GetInvenData(7), nullptr);
    EXPECT_EQ(SaveData::invenData->GetInvenData(7)->remainPiece, 4);
    // Twelve hours after the start is 2024-03-11 03:30; the wait runs from the moment of the call
    // and is not tied to midnight.
    EXPECT_EQ(SaveData::shopData->shopAdsResetTime, engine::Clock::AddHours(kStart, 12));
}

TEST_F(SaveDataTest, AnOlderVersionIsOverwrittenAndSavedWithTheOtherFieldsKept) {
    // Version 0 is below the current 1. Fields found in the text win over first-run values, and a
    // field the record does not know is no reason to refuse the file.
    Put("BaseData.bin", "{\"version\":0,\"curGem\":42,\"unknown\":1}");
    Put("ShopData.bin", "{\"version\":0,\"shopGemAdsRemainCount\":1}");
    Put("InvenData.bin", "version-0_inventotal-0_decktotal-1_key-0_value-2");
    Start();
    EXPECT_EQ(SaveData::baseData->version, 1);
    EXPECT_EQ(SaveData::baseData->curGem, 42);
    EXPECT_EQ(SaveData::baseData->curGemValue.value(), 42);
    EXPECT_EQ(SaveData::baseData->curGold, 100000);  // not in the text: first-run value
    EXPECT_EQ(SaveData::shopData->shopGemAdsRemainCount, 1);
    // Only the version number differs from what was put there: the upgrade adds no tanks and no
    // decks to an inventory that has fewer.
    EXPECT_EQ(TextOf("InvenData.bin"), "version-1_inventotal-0_decktotal-1_key-0_value-2");
    EXPECT_NE(TextOf("BaseData.bin").find("\"version\":1,"), std::string::npos);
    EXPECT_NE(TextOf("ShopData.bin").find("\"version\":1,"), std::string::npos);
    // Kinds that the file lacks are not in the loaded inventory.
    EXPECT_EQ(SaveData::invenData->GetInvenData(0), nullptr);
}

// A newer game may have stored fields this one does not know: rewriting its saves as version 1
// dropped them without a word.
TEST_F(SaveDataTest, ANewerVersionIsLeftUntouchedAndThePlayerIsTold) {
    // Versions 7 and 3 are both above 1. ShopData.bin is left out on purpose, to see what happens
    // to a missing file beside newer ones.
    Put("BaseData.bin", "{\"version\":7,\"curGem\":42,\"unknown\":1}");
    Put("InvenData.bin", "version-3_inventotal-0_decktotal-1_key-0_value-2");
    const std::string base = RawOf("BaseData.bin");
    const std::string inven = RawOf("InvenData.bin");
    // Notices are reached without an object and could remain from an earlier run, so they are
    // cleared before the start under test.
    SaveNotices::Clear();
    engine::ScopedLogCapture log;
    Start();
    EXPECT_TRUE(SaveData::SavesAreNewer());
    // A newer file is still read for the fields that are known, so the player sees the gem count
    // from the file and not a first-run value.
    EXPECT_EQ(SaveData::baseData->curGem, 42);
    ASSERT_TRUE(SaveData::baseData->SetGem(-2));  // played on, but not written
    EXPECT_EQ(RawOf("BaseData.bin"), base);
    EXPECT_EQ(RawOf("InvenData.bin"), inven);
    // The stop on writing covers the whole set of files. On an ordinary start a missing
    // ShopData.bin would be created with first-run values; here it must stay missing.
    EXPECT_FALSE(std::filesystem::exists(File("ShopData.bin")));
    // The second part of the notice is blank because this one speaks of the saves together, unlike
    // the damage notices, which name their file.
    EXPECT_EQ(SaveNotices::Take(), (SaveNotice{std::string(SaveNotices::kNewerVersion), ""}));
    EXPECT_TRUE(log.Contains("newer version")) << log.Text();
}

// What start-up finds for "/BaseData.bin" and its previous copy, and what it must make of it.
struct DamageCase {
    const char* name;
    const char* file;    // raw bytes of the file; "<none>" for no file, "<good>" for a good one
    const char* backup;  // the same for "BaseData.bin.bak"
    long long gold;      // curGold after start-up (100000 is the first-run value)
    int keptAside;       // damaged files renamed aside
    bool logged;         // an error or warning names the file
    const char* notice;  // the key of the notice the player is given, or nullptr for none
};

constexpr const char* kNone = "<none>";
constexpr const char* kGood = "<good>";

class SaveDataDamageTest : public player_test::PlayerTest,
                           public ::testing::WithParamInterface<DamageCase> {
  protected:
    // The markers are compared as strings because comparing the pointers would not compare the
    // text. A good file goes through Put and so gets a valid container around its text; other
    // contents are written raw, with no container made for them.
    void Prepare(const std::string& name, const char* what, const std::string& goodText) {
        if (std::string(what) == kNone) {
            return;
        }
        if (std::string(what) == kGood) {
            Put(name, goodText);
        } else {
            engine::testing::WriteRaw(File(name), what);
        }
    }
};

TEST_P(SaveDataDamageTest, NeverLosesAGoodCopyAndKeepsDamagedFilesAside) {
    const DamageCase& c = GetParam();
    // The two amounts differ from each other and from the first-run 100000, so curGold alone tells
    // which source the start used: 555 is the file, 777 its previous copy and 100000 neither.
    Prepare("BaseData.bin", c.file, "{\"version\":1,\"curGold\":555}");
    Prepare("BaseData.bin.bak", c.backup, "{\"version\":1,\"curGold\":777}");
    // The bytes must be read before Start, which moves a damaged file away and puts a good one in
    // its place.
    const std::string damagedFile = RawOf("BaseData.bin");

    SaveNotices::Clear();
    engine::ScopedLogCapture log;
    Start();
    EXPECT_EQ(SaveData::baseData->curGold, c.gold);
    const std::optional<SaveNotice> notice = SaveNotices::Take();
    if (c.notice == nullptr) {
        EXPECT_FALSE(notice.has_value()) << notice->key;
    } else {
        EXPECT_EQ(notice, (SaveNotice{c.notice, "BaseData.bin"}));
    }
    EXPECT_EQ(SaveData::baseData->curGoldValue.value(), c.gold);
    // The prefix takes in the previous copy too, so a case with both files damaged expects two
    // names here.
    const std::vector<std::string> aside = KeptAside(folder.Path(), "BaseData.bin");
    EXPECT_EQ(static_cast<int>(aside.size()), c.keptAside);
    // The check works both ways: a start that finds a good file must not mention it in the log.
    EXPECT_EQ(log.Contains(File("BaseData.bin").string()), c.logged) << log.Text();
    // Whatever happened, a good file holding the record in memory is in place now.
    BaseDataFields onDisk;
    EXPECT_TRUE(engine::FromJson(TextOf("BaseData.bin"), onDisk));
    EXPECT_EQ(onDisk.curGold, c.gold);
    // Only a damaged main file has bytes to look for; a missing or good one leaves nothing aside
    // under its own name.
    if (std::string(c.file) != kNone && std::string(c.file) != kGood) {
        const std::string asideName = aside.empty() ? "" : aside.front();
        bool found = false;
        // Either name may come first when both files were kept aside, so all of them are searched
        // for the original bytes.
        for (const std::string& name : aside) {
            found = found || RawOf(name) == damagedFile;
        }
        EXPECT_TRUE(found) << "the damaged bytes are kept in " << asideName;
    }
}

const std::string kSixteenZeros(16, '\0');

// The notice depends on what was lost. A damaged file replaced by its good previous copy gives
// kRestored, and damage with no good copy left gives kReset. A missing file with a good copy is
// logged without a notice. Where both are damaged, both are kept aside, hence the count of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataDamageTest,
    ::testing::Values(DamageCase{"GoodFileIsRead", kGood, kGood, 555, 0, false, nullptr},
                      DamageCase{"DamagedFileGoodBackup", "garbage that is no container", kGood,
                                 777, 1, true, SaveNotices::kRestored.data()},
                      DamageCase{"DamagedFileNoBackup", "garbage that is no container", kNone,
                                 100000, 1, true, SaveNotices::kReset.data()},
                      DamageCase{"DamagedFileDamagedBackup", "garbage", "more garbage", 100000, 2,
                                 true, SaveNotices::kReset.data()},
                      DamageCase{"MissingFileGoodBackup", kNone, kGood, 777, 0, true, nullptr},
                      DamageCase{"MissingFileDamagedBackup", kNone, "garbage", 100000, 1, true,
                                 SaveNotices::kReset.data()},
                      DamageCase{"SixteenZeroBytesHoldNoRecord", kSixteenZeros.c_str(), kGood, 777,
                                 1, true, SaveNotices::kRestored.data()}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SaveDataTest, AContainerWhoseTextIsNotTheRecordCountsAsDamaged) {
    // These three files are valid containers, so the checksum passes and the fault shows only when
    // the text is read: an array in place of an object, a word in place of a number, and text that
    // lacks the inventory's form.
    Put("BaseData.bin", "[1,2,3]");
    Put("ShopData.bin", "{\"shopGemAdsRemainCount\":\"three\"}");
    Put("InvenData.bin", "not an inventory");
    engine::ScopedLogCapture log;
    Start();
    EXPECT_EQ(SaveData::baseData->curGold, 100000);
    EXPECT_EQ(SaveData::shopData->shopGemAdsRemainCount, 3);
    // Six tanks in deck 0 is the first-run deck, so the inventory was built anew.
    EXPECT_EQ(SaveData::invenData->decklist[0].size(), 6u);
    EXPECT_EQ(KeptAside(folder.Path(), "BaseData.bin").size(), 1u);
    EXPECT_EQ(KeptAside(folder.Path(), "ShopData.bin").size(), 1u);
    EXPECT_EQ(KeptAside(folder.Path(), "InvenData.bin").size(), 1u);
    EXPECT_TRUE(log.Contains(File("InvenData.bin").string())) << log.Text();
}

TEST_F(SaveDataTest, ADamagedInventoryIsRestoredFromItsPreviousCopy) {
    Start();
    SaveData::invenData->GainTankPiece(2, 9);  // the first-run file becomes the previous copy
    // This second save moves the state with 9 pieces into the previous copy, while the file itself
    // now holds 10.
    SaveData::invenData->GainTankPiece(2, 1);
    std::string bytes = RawOf("InvenData.bin");
    // Byte 20 lies past the 16-byte header, so the flipped bit changes the scrambled text while
    // the stored checksum stays as it was, and the two no longer agree.
    bytes[20] = static_cast<char>(bytes[20] ^ 0x10);
    engine::testing::WriteRaw(File("InvenData.bin"), bytes);

    Restart();
    ASSERT_NE(SaveData::invenData->GetInvenData(2), nullptr);
    // 9 and not 10: going back to the previous copy costs exactly the last saved change.
    EXPECT_EQ(SaveData::invenData->GetInvenData(2)->remainPiece, 9);
    EXPECT_EQ(KeptAside(folder.Path(), "InvenData.bin").size(), 1u);
}

TEST_F(SaveDataTest, TimesOutsideTheCalendarAreClampedWhenRead) {
    // One time lies below the calendar's first tick and the other is the largest 64-bit value;
    // arithmetic on either could leave the valid range if they were not clamped.
    Put("BaseData.bin", "{\"fuelLastChargeTime\":-5,\"dailyGiftNextTime\":9223372036854775807}");
    Start();
    EXPECT_EQ(SaveData::baseData->fuelLastChargeTime, engine::Clock::MinTicks);
    EXPECT_EQ(SaveData::baseData->dailyGiftNextTime, engine::Clock::MaxTicks);
    // The fuel clock is very old now: regeneration works from it without overflowing.
    SaveData::baseData->curFuel = 10;
    SaveData::baseData->ChargeFuelByTime();
    // The enormous elapsed time fills the tank to 50, the first-run amount, and not beyond.
    EXPECT_EQ(SaveData::baseData->curFuel, 50);
}

// A file size limit makes the write fail part way, as a full disk would.
TEST_F(SaveDataTest, AFailedWriteIsLoggedAndLeavesFileAndRecordAsTheyWere) {
    Start();
    SaveNotices::Clear();
    const std::string before = RawOf("BaseData.bin");
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // 64 bytes are less than the header and the UTF-16 text of the record need, so the write
    // breaks off after it has begun. Lowering just the soft limit allows it to be raised again
    // afterwards.
    small.rlim_cur = 64;
    // By default SIGXFSZ ends the process. With the signal ignored, the write returns an error
    // that the code under test can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool paid = false;
    bool saved = true;
    {
        engine::ScopedLogCapture log;
        // The two results differ by design of the test: SetGold reports that the player could pay,
        // which holds in memory, while Save_BaseData reports whether the file was written.
        paid = SaveData::baseData->SetGold(-100);
        saved = SaveData::Save_BaseData();
        EXPECT_TRUE(log.Contains(File("BaseData.bin").string())) << log.Text();
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // The limit and the handler belong to the whole process, so both are put back before the
    // checks below and before later tests write files.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(paid);
    EXPECT_FALSE(saved);
    EXPECT_EQ(SaveNotices::Take(), (SaveNotice{std::string(SaveNotices::kWriteFailed), ""}))
        << "the player is told";
    EXPECT_EQ(RawOf("BaseData.bin"), before);
    // The payment is not taken back when the write fails, so memory is ahead of the disk until a
    // later save.
    EXPECT_EQ(SaveData::baseData->curGold, 99900);
    // The next write that works carries the change.
    ASSERT_TRUE(SaveData::baseData->SetGem(-1));
    Restart();
    EXPECT_EQ(SaveData::baseData->curGold, 99900);
    EXPECT_EQ(SaveData::baseData->curGem, 499);
}

TEST_F(SaveDataTest, SaveDataFileMakesItsFolderAndLoadDataFileAnswersEmptyForNothing) {
    const auto nested = folder.Path() / "a" / "b" / "Data.bin";
    ASSERT_TRUE(SaveData::SaveDataFile("{\"x\":1}", nested));
    EXPECT_EQ(SaveData::LoadDataFile(nested), "{\"x\":1}");
    EXPECT_EQ(SaveData::LoadDataFile(folder.Path() / "missing.bin"), "");
    // Five bytes cannot hold the 16-byte header. LoadDataFile answers a damaged file just as it
    // does a missing one, so a caller that must tell them apart cannot use it.
    engine::testing::WriteRaw(folder.Path() / "short.bin", "short");
    EXPECT_EQ(SaveData::LoadDataFile(folder.Path() / "short.bin"), "");
}

TEST_F(SaveDataTest, SavingWithoutARunningSaveDataIsRefusedAndLogged) {
    // The fixture sets up tables and a folder but Start is not called, so there is no record to
    // save.
    engine::ScopedLogCapture log;
    EXPECT_FALSE(SaveData::Save_BaseData());
    EXPECT_FALSE(SaveData::Save_ShopData());
    // Two refusals give two lines, one for each call.
    EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace

// A FIFO or a link to /dev/zero in the folder used to hang the start for good.
TEST_F(SaveDataTest, AFifoOrADeviceLinkInPlaceOfARecordIsKeptAsideAndTheGameStarts) {
    // Opening a FIFO for reading waits for a writer, and /dev/zero never reaches an end, so the
    // kind of file has to be known before its contents are read.
    ASSERT_EQ(::mkfifo(File("BaseData.bin").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", File("ShopData.bin"));
    engine::ScopedLogCapture log;
    Start();
    EXPECT_EQ(SaveData::baseData->curGold, 100000);
    EXPECT_EQ(SaveData::shopData->shopGemAdsRemainCount, 3);
    EXPECT_EQ(KeptAside(folder.Path(), "BaseData.bin").size(), 1u);
    EXPECT_EQ(KeptAside(folder.Path(), "ShopData.bin").size(), 1u);
    EXPECT_TRUE(log.Contains("FIFO")) << log.Text();
    // Once the FIFO is moved aside its name is free, and an ordinary file with first-run values
    // takes its place.
    EXPECT_EQ(TextOf("BaseData.bin"), FirstRunBaseText());
}
