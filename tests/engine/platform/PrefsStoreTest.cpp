// The preferences store: values across restarts, kinds, the file format, damage recovery and
// the installed instance.
#include "engine/platform/PrefsStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SafeFile.h"
#include "engine/platform/ScopedPrefs.h"
#include "engine/platform/TempFolder.h"

namespace engine {
namespace {

using testing::ReadRaw;
using testing::TempFolder;
using testing::WriteRaw;

// Checks a key-value store kept in one JSON file, mostly by writing through one store object and
// reading through a second one on the same path, which plays the part of a restart. Each fixture
// test gets its own temporary folder, so the main file, its backup and the damaged copies set
// aside can be looked up by name prefix. Two derived fixtures rerun the setup over a list of
// floats and a list of damaged file texts. The tests at the end use no fixture and cover the
// process-wide installed store, so they need to start with none installed.
class PrefsStoreTest : public ::testing::Test {
  protected:
    /// Every file in the folder whose name starts with `prefix`.
    [[nodiscard]] std::vector<std::filesystem::path> FilesStartingWith(
        const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        // The iteration order is unspecified, so callers may rely on the count, or on index 0 once
        // they have asserted that there is a single match.
        for (const auto& entry : std::filesystem::directory_iterator(_folder.Path())) {
            // A prefix is matched because the name of a damaged copy goes on after "damaged-" with
            // a part the tests do not fix.
            if (entry.path().filename().string().starts_with(prefix)) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Must stay declared before _file: members are initialised in declaration order, and the
    // initialiser of _file reads this one.
    TempFolder _folder;
    std::filesystem::path _file = _folder / "prefs.json";
};

TEST_F(PrefsStoreTest, ValuesSurviveARestart) {
    {
        // The inner block destroys this store before the second one loads, so a value held only in
        // memory would be lost.
        PrefsStore store(_file);
        EXPECT_EQ(store.Load(), PrefsStore::LoadStatus::Fresh);
        store.SetInt("Stage_12_Stars", 3);
        // The smallest int, -2147483648, has no positive counterpart, so reading the digits first
        // and negating afterwards would overflow.
        store.SetInt("Gold", std::numeric_limits<int>::min());
        store.SetFloat("MusicVolume", 0.75f);
        store.SetString("Nick", "Brigadier");
        // Auto-save is on: no Save() before the "crash".
    }
    PrefsStore store(_file);
    EXPECT_EQ(store.Load(), PrefsStore::LoadStatus::Loaded);
    EXPECT_EQ(store.GetInt("Stage_12_Stars"), 3);
    EXPECT_EQ(store.GetInt("Gold"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("MusicVolume"), 0.75f);
    EXPECT_EQ(store.GetString("Nick"), "Brigadier");
    // Filling the store from the file must not count as a change, or every start would cause a
    // write.
    EXPECT_FALSE(store.HasUnsavedChanges());
}

TEST_F(PrefsStoreTest, AKeyHoldsOneKindAndOtherKindsGiveTheFallback) {
    PrefsStore store(_file);
    store.SetInt("k", 5);
    // Setting another kind replaces the entry instead of adding to it. The int 5 is gone, and
    // GetInt gives -1 rather than 2.5 cut down to 2.
    store.SetFloat("k", 2.5f);
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetFloat("k", -1), 2.5f);
    store.SetString("k", "five");
    EXPECT_EQ(store.GetFloat("k", -1), -1);
    EXPECT_EQ(store.GetString("k", "none"), "five");
    store.SetInt("k", 7);
    EXPECT_EQ(store.GetString("k", "none"), "none");

    // The same answers must come from the file: if it still held an older kind next to the int,
    // the load would report damage, as in the TwoKinds case below.
    PrefsStore reloaded(_file);
    ASSERT_EQ(reloaded.Load(), PrefsStore::LoadStatus::Loaded);
    EXPECT_EQ(reloaded.GetInt("k", -1), 7);
    EXPECT_EQ(reloaded.GetFloat("k", -1), -1);
    EXPECT_EQ(reloaded.GetString("k", "none"), "none");
}

TEST_F(PrefsStoreTest, MissingKeysGiveTheFallback) {
    PrefsStore store(_file);
    EXPECT_FALSE(store.HasKey("nope"));
    // With no second argument the fallbacks are 0, 0.0f and the empty text, so only HasKey can
    // tell a missing key from a stored zero.
    EXPECT_EQ(store.GetInt("nope"), 0);
    EXPECT_EQ(store.GetInt("nope", 42), 42);
    EXPECT_EQ(store.GetFloat("nope"), 0.0f);
    EXPECT_EQ(store.GetFloat("nope", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("nope"), "");
    EXPECT_EQ(store.GetString("nope", "dflt"), "dflt");
}

TEST_F(PrefsStoreTest, DeletesAreSaved) {
    PrefsStore store(_file);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetString("c", "3");
    store.DeleteKey("a");
    // Deleting a key that does not exist must leave the others alone.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("a"));
    {
        // The first store is still alive here, so the deletion must already be in the file and
        // cannot have been written by a destructor.
        PrefsStore reloaded(_file);
        reloaded.Load();
        EXPECT_FALSE(reloaded.HasKey("a"));
        EXPECT_TRUE(reloaded.HasKey("b"));
        EXPECT_TRUE(reloaded.HasKey("c"));
    }
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    PrefsStore reloaded(_file);
    // Loaded, not Fresh: deleting everything leaves a valid file without entries instead of
    // removing the file.
    EXPECT_EQ(reloaded.Load(), PrefsStore::LoadStatus::Loaded);
    EXPECT_FALSE(reloaded.HasKey("b"));
    EXPECT_FALSE(reloaded.HasKey("c"));
}

TEST_F(PrefsStoreTest, WithoutAutoSaveNothingIsWrittenUntilSave) {
    PrefsStore store(_file);
    // Has to come before the first set, which would otherwise write at once.
    store.SetAutoSave(false);
    store.SetInt("a", 1);
    EXPECT_FALSE(std::filesystem::exists(_file));
    EXPECT_TRUE(store.HasUnsavedChanges());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());

    // From here memory holds 2 while the file still says 1, which the reload below shows.
    store.SetInt("a", 2);
    {
        PrefsStore reloaded(_file);
        reloaded.Load();
        EXPECT_EQ(reloaded.GetInt("a"), 1);
    }
    // Turning auto-save back on writes what is pending.
    store.SetAutoSave(true);
    // The first store has not been destroyed yet, so the 2 read here was written by SetAutoSave
    // itself.
    PrefsStore reloaded(_file);
    reloaded.Load();
    EXPECT_EQ(reloaded.GetInt("a"), 2);
}

TEST_F(PrefsStoreTest, SettingTheSameValueAgainDoesNotWrite) {
    PrefsStore store(_file);
    store.SetInt("a", 1);
    store.SetFloat("f", 0.0f);
    store.SetString("s", "x");
    // Each real write moves the current file to .bak; the first write made no .bak yet.
    std::filesystem::remove(SafeFile::BackupOf(_file));
    // The removed backup now works as a write detector: a save would move the current file there
    // and make it appear again.
    store.SetInt("a", 1);
    store.SetFloat("f", 0.0f);
    store.SetString("s", "x");
    store.DeleteKey("missing");
    EXPECT_FALSE(std::filesystem::exists(SafeFile::BackupOf(_file)));
    // -0.0f == 0.0f is true, so a store that compared with == would skip this write and lose the
    // sign. The two values differ only in their bits.
    store.SetFloat("f", -0.0f);
    EXPECT_TRUE(std::filesystem::exists(SafeFile::BackupOf(_file)));
}

// Opening the shop on a new day set about fifteen keys in one frame, each written and synced.
TEST_F(PrefsStoreTest, WhileFramesRunTheChangesOfOneFrameAreWrittenOnceAtItsEnd) {
    // With an engine alive, changes wait for the end of the frame. It is declared before the
    // store, so the store is destroyed first, while the engine still exists.
    engine::Engine engine;
    PrefsStore store(_file);
    store.SetInt("day", 1);
    // One frame puts a known file on disk for the comparisons that follow.
    engine.RunFrames(1, 1.0 / 60);
    ASSERT_EQ(ReadRaw(_file).find("\"day\": {\"int\": 1}") != std::string::npos, true);
    // Used twice: to show that nothing is written in the middle of a frame, and as the exact
    // content the backup must have afterwards.
    const std::string before = ReadRaw(_file);

    // Fifteen separate saves would leave a backup holding slots 1 to 14. A single save leaves the
    // file from before the loop.
    for (int slot = 1; slot <= 15; ++slot) {
        store.SetInt("ShopDailySlot" + std::to_string(slot), slot);
    }
    EXPECT_EQ(ReadRaw(_file), before) << "written before the frame ended";
    EXPECT_TRUE(store.HasUnsavedChanges());
    engine.RunFrames(1, 1.0 / 60);
    EXPECT_FALSE(store.HasUnsavedChanges());
    PrefsStore reloaded(_file);
    EXPECT_EQ(reloaded.Load(), PrefsStore::LoadStatus::Loaded);
    EXPECT_EQ(reloaded.GetInt("ShopDailySlot15"), 15);
    // One write: the previous copy is the file as it was before the frame, not a middle state.
    EXPECT_EQ(ReadRaw(SafeFile::BackupOf(_file)), before);

    engine.RunFrames(3, 1.0 / 60);  // nothing changed: nothing is written
    EXPECT_EQ(ReadRaw(SafeFile::BackupOf(_file)), before);
}

TEST_F(PrefsStoreTest, ChangesStillWaitingAreWrittenWhenTheStoreGoes) {
    {
        engine::Engine engine;
        PrefsStore store(_file);
        // No frame is run, and the store goes before the engine because it was declared later. The
        // value can therefore reach the file only through the destruction of the store.
        store.SetInt("late", 7);
    }
    PrefsStore reloaded(_file);
    EXPECT_EQ(reloaded.Load(), PrefsStore::LoadStatus::Loaded);
    EXPECT_EQ(reloaded.GetInt("late"), 7);
}

// Adds a float parameter to the fixture, so each value runs in a folder of its own.
class PrefsFloatTest : public PrefsStoreTest, public ::testing::WithParamInterface<float> {};

TEST_P(PrefsFloatTest, FloatsReadBackBitExact) {
    const float value = GetParam();
    {
        PrefsStore store(_file);
        store.SetFloat("f", value);
    }
    PrefsStore store(_file);
    ASSERT_EQ(store.Load(), PrefsStore::LoadStatus::Loaded) << ReadRaw(_file);
    // Bits are compared because == would accept 0.0f for -0.0f. The fallback 99.0f is not among
    // the tested values, so a missing key cannot pass by accident.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("f", 99.0f)),
              std::bit_cast<std::uint32_t>(value))
        << ReadRaw(_file);
}

// The values sit where text conversion tends to lose something: both zeros, fractions without a
// short exact form such as 1/3, 16777216 (2 to the power 24, above which floats skip whole
// numbers), the float one step above 1, the smallest normal and subnormal values, both ends of the
// range, and the float just below the largest.
INSTANTIATE_TEST_SUITE_P(Values, PrefsFloatTest,
                         ::testing::Values(0.1f, -0.0f, 0.0f, 1.0f / 3.0f, 16777216.0f, 1e10f,
                                           123456.789f, std::nextafter(1.0f, 2.0f),
                                           std::numeric_limits<float>::min(),
                                           std::numeric_limits<float>::denorm_min(),
                                           std::numeric_limits<float>::max(),
                                           std::numeric_limits<float>::lowest(), 3.4028233e38f));

TEST_F(PrefsStoreTest, FileIsReadableSortedJsonInTheFormat) {
    PrefsStore store(_file);
    // "s" is set before "key" on purpose, so a file in insertion order would fail the order checks
    // at the end.
    store.SetString("s", "x");
    store.SetInt("key", 5);
    store.SetFloat("other", 0.5f);
    store.SetFloat("tenth", 0.1f);
    const std::string text = ReadRaw(_file);

    const nlohmann::json expected = nlohmann::json::parse(
        R"({"format":1,"values":{"key":{"int":5},"other":{"float":0.5},"s":{"string":"x"},
            "tenth":{"float":0.1}}})");
    // The parsed objects compare equal whatever the order of their keys, so the order is checked
    // separately on the raw text.
    nlohmann::json written = nlohmann::json::parse(text);
    ASSERT_TRUE(written["check"].is_string()) << text;
    // Only the type and length of the check are tested here. It is then erased, because the
    // expected document has none.
    EXPECT_EQ(written["check"].get<std::string>().size(), 16u);
    written.erase("check");
    // 0.1 reads back as the double nearest 0.1, which is not the float 0.1f widened.
    EXPECT_EQ(static_cast<float>(written["values"]["tenth"]["float"].get<double>()), 0.1f);
    written["values"]["tenth"]["float"] = 0.1;
    EXPECT_EQ(written, expected) << text;

    // The number must be written in its short form. Widening 0.1f to double and printing that
    // would give 0.10000000149011612.
    EXPECT_NE(text.find("\"tenth\": {\"float\": 0.1}"), std::string::npos) << text;
    // find returns byte offsets, so each comparison puts two neighbours in order: key, other, s,
    // tenth.
    EXPECT_LT(text.find("\"key\""), text.find("\"other\"")) << text;
    EXPECT_LT(text.find("\"other\""), text.find("\"s\"")) << text;
    EXPECT_LT(text.find("\"s\""), text.find("\"tenth\"")) << text;
}

TEST_F(PrefsStoreTest, KeysAndTextWithUnicodeQuotesAndControlCharacters) {
    // Covers the empty key, characters JSON must escape, multi-byte text, and a key that itself
    // looks like a stored entry.
    const std::vector<std::string> keys = {"",          "quote\"key", "back\\slash", "new\nline",
                                           "tab\there", "名前",       "🎖 medal",  "{\"int\":1}"};
    {
        PrefsStore store(_file);
        for (const std::string& key : keys) {
            // Each value contains its key, so two entries that got mixed up would be noticed.
            store.SetString(key, "value of " + key);
        }
    }
    PrefsStore store(_file);
    ASSERT_EQ(store.Load(), PrefsStore::LoadStatus::Loaded) << ReadRaw(_file);
    for (const std::string& key : keys) {
        EXPECT_EQ(store.GetString(key, "<missing>"), "value of " + key) << key;
    }
}

TEST_F(PrefsStoreTest, RefusesWhatTheFileCannotHold) {
    PrefsStore store(_file);
    // A good value comes first, to show that a refused one leaves it in place.
    store.SetFloat("f", 1.0f);
    // Capturing starts after the good set, so the six lines expected below are one per refusal:
    // two floats, three texts and one key.
    ScopedLogCapture log;
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("f", std::numeric_limits<float>::infinity());
    // Three ways to break UTF-8: 0xff never occurs in it, c0 af spells '/' (0x2f) in two bytes
    // instead of one, and ed a0 80 encodes the surrogate U+D800.
    store.SetString("s", "bad \xff byte");
    store.SetString("s", "overlong \xc0\xaf slash");
    store.SetString("s", "surrogate \xed\xa0\x80");
    store.SetInt("bad key \xfe", 1);
    EXPECT_EQ(log.Lines().size(), 6u) << log.Text();
    EXPECT_TRUE(log.Contains("\"f\"")) << log.Text();
    EXPECT_EQ(store.GetFloat("f"), 1.0f);
    EXPECT_FALSE(store.HasKey("s"));
    EXPECT_FALSE(store.HasKey("bad key \xfe"));

    // Refused values must not reach the file either: a NaN or a broken byte there would make the
    // next load fail.
    PrefsStore reloaded(_file);
    EXPECT_EQ(reloaded.Load(), PrefsStore::LoadStatus::Loaded);
    EXPECT_EQ(reloaded.GetFloat("f"), 1.0f);
}

TEST_F(PrefsStoreTest, FailedSaveKeepsValuesAndCanBeRetried) {
    // The folder "later" does not exist yet, so every save fails until it is created.
    const std::filesystem::path file = _folder / "later" / "prefs.json";
    PrefsStore store(file);
    ScopedLogCapture log;
    // Auto-save tries to write at once and logs the path, but the value stays in memory and still
    // counts as unsaved.
    store.SetInt("a", 1);
    EXPECT_TRUE(log.Contains(file.string())) << log.Text();
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_FALSE(store.Save());

    std::filesystem::create_directory(file.parent_path());
    // No new set is needed: the change left over from the failed attempts is what gets written.
    EXPECT_TRUE(store.Save());
    PrefsStore reloaded(file);
    reloaded.Load();
    EXPECT_EQ(reloaded.GetInt("a"), 1);
}

// One broken file and how the load must describe it. GoogleTest uses the name as part of the test
// name, so it has to be unique and made of letters and digits. The text is a C string, so it
// cannot contain a zero byte.
struct DamageCase {
    const char* name;
    const char* text;
    const char* reason;  // a fragment the error line must contain
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// bytes of the struct.
void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

class PrefsDamageTest : public PrefsStoreTest, public ::testing::WithParamInterface<DamageCase> {
  protected:
    // Call this right after Load and before any save, since a save creates the main file again. It
    // returns void because ASSERT_EQ needs that, and a failed ASSERT_EQ ends only this method, not
    // the calling test.
    void ExpectKeptAside(const ScopedLogCapture& log) {
        const std::vector<std::filesystem::path> aside = FilesStartingWith("prefs.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        // The copy must match byte for byte, so that nothing the player had is lost by the
        // recovery.
        EXPECT_EQ(ReadRaw(aside[0]), GetParam().text);
        EXPECT_FALSE(std::filesystem::exists(_file));
        bool reported = false;
        for (const auto& line : log.Lines()) {
            // Level, path and reason must all be found in the same line. Other lines may be logged
            // as well, so one match is enough.
            reported |= line.level == LogLevel::Error &&
                        line.text.find(_file.string()) != std::string::npos &&
                        line.text.find(GetParam().reason) != std::string::npos;
        }
        EXPECT_TRUE(reported) << log.Text();
    }
};

TEST_P(PrefsDamageTest, DamagedFileIsKeptAsideAndTheBackupUsed) {
    {
        PrefsStore good(_file);
        good.SetInt("stars", 3);
        good.SetInt("stars", 2);  // the file now says 2, the backup 3
    }
    // Only the main file is overwritten. The backup still says 3, so reading 3 below rather than 2
    // proves where the value came from.
    WriteRaw(_file, GetParam().text);

    ScopedLogCapture log;
    PrefsStore store(_file);
    EXPECT_EQ(store.Load(), PrefsStore::LoadStatus::RecoveredFromBackup);
    EXPECT_EQ(store.GetInt("stars"), 3);
    ExpectKeptAside(log);

    // Saving afterwards must not rotate the damaged copy or the good backup away.
    store.SetInt("stars", 4);
    EXPECT_EQ(FilesStartingWith("prefs.json.damaged-").size(), 1u);
    // The save after the recovery has written a whole file again, so this load no longer needs the
    // backup.
    PrefsStore reloaded(_file);
    EXPECT_EQ(reloaded.Load(), PrefsStore::LoadStatus::Loaded);
    EXPECT_EQ(reloaded.GetInt("stars"), 4);
}

TEST_P(PrefsDamageTest, DamagedFileWithoutBackupStartsEmpty) {
    WriteRaw(_file, GetParam().text);
    ScopedLogCapture log;
    PrefsStore store(_file);
    EXPECT_EQ(store.Load(), PrefsStore::LoadStatus::DamagedStartedEmpty);
    // Several of the texts contain an entry "a". Nothing read before the damage was noticed may
    // stay in the store.
    EXPECT_FALSE(store.HasKey("a"));
    ExpectKeptAside(log);
}

// Each reason is a fragment, which leaves the rest of the message free to change. The numbers lie
// just past a limit: 2147483648 is one above the largest 32-bit int and -2147483649 one below the
// smallest. 1e39 fits a double but not a float, whose maximum is about 3.4e38, so it is a range
// error. 1e400 does not even fit a double, so the JSON parser refuses it and the reason is "not
// JSON".
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsDamageTest,
    ::testing::Values(
        DamageCase{"Empty", "", "not JSON"}, DamageCase{"NotJson", "stars=3", "not JSON"},
        DamageCase{"Truncated", R"({"format":1,"values":{"a":{"int":)", "not JSON"},
        DamageCase{"BadUtf8", "{\"format\":1,\"values\":{\"a\":{\"string\":\"\xff\"}}}",
                   "not JSON"},
        DamageCase{"Array", "[1,2]", "top level"},
        DamageCase{"NoFormat", R"({"values":{}})", "\"format\""},
        DamageCase{"OtherFormat", R"({"format":2,"values":{}})", "\"format\""},
        DamageCase{"NoValues", R"({"format":1})", "\"values\""},
        DamageCase{"ValuesArray", R"({"format":1,"values":[]})", "\"values\""},
        DamageCase{"BareValue", R"({"format":1,"values":{"a":5}})", "\"a\""},
        DamageCase{"TwoKinds", R"({"format":1,"values":{"a":{"int":1,"float":2}}})", "\"a\""},
        DamageCase{"UnknownKind", R"({"format":1,"values":{"a":{"bool":true}}})", "\"bool\""},
        DamageCase{"FractionalInt", R"({"format":1,"values":{"a":{"int":1.5}}})", "integer"},
        DamageCase{"HugeInt", R"({"format":1,"values":{"a":{"int":2147483648}}})", "32 bits"},
        DamageCase{"HugeNegativeInt", R"({"format":1,"values":{"a":{"int":-2147483649}}})",
                   "32 bits"},
        DamageCase{"FloatAsText", R"({"format":1,"values":{"a":{"float":"0.5"}}})", "number"},
        DamageCase{"FloatTooBig", R"({"format":1,"values":{"a":{"float":1e39}}})", "range"},
        DamageCase{"CheckDoesNotMatch",
                   R"({"format":1,"check":"0123456789abcdef","values":{"a":{"int":1}}})",
                   "\"check\""},
        DamageCase{"NumberBeyondDouble", R"({"format":1,"values":{"a":{"float":1e400}}})",
                   "not JSON"},
        DamageCase{"StringAsNumber", R"({"format":1,"values":{"a":{"string":3}}})", "string"}),
    [](const ::testing::TestParamInfo<DamageCase>& testInfo) { return testInfo.param.name; });

// Stars live here: a changed digit must be found like a changed byte in a save file.
TEST_F(PrefsStoreTest, AChangedStarCountIsFoundByTheCheck) {
    {
        PrefsStore store(_file);
        // Two saves are needed: the second moves "0:1," into the backup, which is what recovery
        // must return.
        store.SetString("STAGE_CLEAR", "0:1,");
        store.SetString("STAGE_CLEAR", "0:2,");
    }
    std::string text = ReadRaw(_file);
    // Stops the test here if the text is absent, because replace would throw when given npos as
    // its position.
    ASSERT_NE(text.find("0:2,"), std::string::npos) << text;
    // The result is still valid JSON of the right shape and length, so only the check can reveal
    // the change.
    text.replace(text.find("0:2,"), 4, "0:3,");
    WriteRaw(_file, text);
    ScopedLogCapture log;
    PrefsStore store(_file);
    EXPECT_EQ(store.Load(), PrefsStore::LoadStatus::RecoveredFromBackup);
    EXPECT_EQ(store.GetString("STAGE_CLEAR"), "0:1,");
}

TEST_F(PrefsStoreTest, AFileFromBeforeTheCheckStillLoads) {
    // A file without a check is accepted, while one with a wrong check is refused, as the
    // CheckDoesNotMatch case shows.
    WriteRaw(_file, R"({"format":1,"values":{"STAGE_CLEAR":{"string":"0:3,"}}})");
    PrefsStore store(_file);
    EXPECT_EQ(store.Load(), PrefsStore::LoadStatus::Loaded);
    EXPECT_EQ(store.GetString("STAGE_CLEAR"), "0:3,");
}

TEST_F(PrefsStoreTest, MissingFileWithBackupLoadsTheBackup) {
    {
        PrefsStore store(_file);
        store.SetInt("a", 1);
        store.SetInt("a", 2);
    }
    // What a crash between the two renames of a save leaves behind.
    std::filesystem::rename(_file, SafeFile::BackupOf(_file));
    ScopedLogCapture log;
    PrefsStore store(_file);
    // Although the main file is missing, this must not be reported as Fresh, because a backup
    // exists.
    EXPECT_EQ(store.Load(), PrefsStore::LoadStatus::RecoveredFromBackup);
    // The rename put the file holding 2 over the older backup holding 1, so 2 is the value to
    // recover.
    EXPECT_EQ(store.GetInt("a"), 2);
    EXPECT_TRUE(log.Contains(SafeFile::BackupOf(_file).string())) << log.Text();
}

TEST_F(PrefsStoreTest, DamagedBackupAloneIsKeptAsideToo) {
    WriteRaw(SafeFile::BackupOf(_file), "garbage");
    ScopedLogCapture log;
    PrefsStore store(_file);
    // Not Fresh: there was data, and it could not be read.
    EXPECT_EQ(store.Load(), PrefsStore::LoadStatus::DamagedStartedEmpty);
    // The copy is named after the backup, so the prefix differs from the one used for a damaged
    // main file.
    EXPECT_EQ(FilesStartingWith("prefs.json.bak.damaged-").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(SafeFile::BackupOf(_file)));
    EXPECT_TRUE(log.Contains(SafeFile::BackupOf(_file).string())) << log.Text();
}

TEST_F(PrefsStoreTest, LoadReplacesWhatIsInMemory) {
    PrefsStore store(_file);
    store.SetInt("kept", 1);
    PrefsStore other(_file);
    // Without this the next set would write at once and replace the file that holds "kept".
    other.SetAutoSave(false);
    other.SetInt("dropped", 1);
    EXPECT_EQ(other.Load(), PrefsStore::LoadStatus::Loaded);
    EXPECT_FALSE(other.HasKey("dropped"));
    EXPECT_TRUE(other.HasKey("kept"));
    // The dropped change must also stop counting as pending, or it would seem that something still
    // had to be saved.
    EXPECT_FALSE(other.HasUnsavedChanges());
}

TEST(PrefsInstanceTest, WithoutAnInstalledStoreAnInMemoryOneIsUsed) {
    // Everything below depends on this, so a store left installed by an earlier test ends the test
    // here.
    ASSERT_EQ(PrefsStore::Installed(), nullptr);
    ScopedLogCapture log;
    PrefsStore& fallback = PrefsStore::Instance();
    EXPECT_TRUE(fallback.InMemory());
    EXPECT_EQ(&PrefsStore::Instance(), &fallback);
    // Zero lines pass too, so the result does not depend on whether the fallback was already used
    // in this process.
    EXPECT_LE(log.Lines().size(), 1u) << log.Text();
    fallback.SetInt("a", 1);
    EXPECT_TRUE(fallback.Save());
    EXPECT_EQ(fallback.GetInt("a"), 1);
    // The fallback object outlives this test, so its key is removed to keep it from later ones.
    fallback.DeleteAll();
}

TEST(PrefsInstanceTest, ScopedPrefsInstallAndRestore) {
    TempFolder folder;
    {
        ScopedPrefs onFile(folder / "prefs.json");
        EXPECT_EQ(onFile.Status(), PrefsStore::LoadStatus::Fresh);
        EXPECT_EQ(&PrefsStore::Instance(), &onFile.Store());
        PrefsStore::Instance().SetInt("a", 7);
        {
            // Nested scopes behave like a stack: this store takes over, and the outer one is back
            // once the block ends.
            ScopedPrefs inMemory;
            EXPECT_EQ(&PrefsStore::Instance(), &inMemory.Store());
            EXPECT_TRUE(PrefsStore::Instance().InMemory());
            PrefsStore::Instance().SetInt("a", 8);
        }
        EXPECT_EQ(&PrefsStore::Instance(), &onFile.Store());
        // The 8 went to the inner store only, so the outer store still has its 7.
        EXPECT_EQ(PrefsStore::Instance().GetInt("a"), 7);
    }
    EXPECT_EQ(PrefsStore::Installed(), nullptr);
    // The folder was declared outside the block, so the file written through the first store is
    // still there to load.
    ScopedPrefs again(folder / "prefs.json");
    EXPECT_EQ(again.Status(), PrefsStore::LoadStatus::Loaded);
    EXPECT_EQ(PrefsStore::Instance().GetInt("a"), 7);
}

TEST(PrefsInstanceTest, DestroyingTheInstalledStoreUninstallsIt) {
    auto store = std::make_unique<PrefsStore>();
    // Installing hands over a plain pointer, and the unique_ptr keeps ownership. The store
    // therefore has to withdraw itself when it is destroyed, or Installed() would return a
    // dangling pointer.
    PrefsStore::SetInstance(store.get());
    // Starts after the installation, so the one line expected below comes from destroying a store
    // that is still installed.
    ScopedLogCapture log;
    store.reset();
    EXPECT_EQ(PrefsStore::Installed(), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u) << log.Text();
}

}  // namespace
}  // namespace engine
