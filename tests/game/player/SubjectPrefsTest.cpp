// Preferences-backed observable entries: reads that do not write, writes that notify, and
// values that survive a restart.
#include "game/player/SubjectPrefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ScopedPrefs.h"
#include "engine/platform/TempFolder.h"

namespace {

TEST(SubjectPrefsTest, ReadWithoutEntryGivesTheDefaultAndStoresNothing) {
    engine::ScopedPrefs prefs;
    SubjectPrefsInt count("Count", 7);
    SubjectPrefsFloat volume("Volume", 0.25f);
    SubjectPrefsString name("Name", "tank");
    EXPECT_EQ(count.value(), 7);
    EXPECT_EQ(volume.value(), 0.25f);
    EXPECT_EQ(name.value(), "tank");
    // Checked after the three reads, since it is the reading that must leave no entry behind.
    EXPECT_FALSE(prefs.Store().HasKey("Count"));
    EXPECT_FALSE(prefs.Store().HasKey("Volume"));
    EXPECT_FALSE(prefs.Store().HasKey("Name"));
}

TEST(SubjectPrefsTest, WriteStoresThenNotifiesOnlyThePlainListeners) {
    engine::ScopedPrefs prefs;
    SubjectPrefsInt count("Count", 0);
    std::vector<int> stored;
    int deltas = 0;
    // Packs two numbers into one: the stored value times 100 plus the value passed. With 3 already
    // stored this gives 303; a listener running before the write would find no entry and give -100
    // + 3 = -97.
    count.subject().onNotify.Add(
        [&](const int& v) { stored.push_back(prefs.Store().GetInt("Count", -1) * 100 + v); });
    count.subject().onNotifyDelta.Add([&](const int&, const int&) { ++deltas; });
    count.value(3);
    // The store already held 3 when the listener ran.
    EXPECT_EQ(stored, std::vector<int>{303});
    // A preferences entry tells the plain listeners alone, so code that needs the old value gets
    // nothing from onNotifyDelta here.
    EXPECT_EQ(deltas, 0);
    EXPECT_EQ(count.value(), 3);
}

TEST(SubjectPrefsTest, AWrittenValueIsReadInALaterRun) {
    engine::testing::TempFolder folder;
    const auto file = folder / "prefs.json";
    {
        // The inner scope ends this store before the next one opens the same file, so the later
        // reads depend on what reached the file.
        engine::ScopedPrefs prefs(file);
        // The entry object is a temporary and dies at once; the value lives on under its key.
        SubjectPrefsString("Name", "").value("brigade");
        SubjectPrefsFloat("Volume", 1.0f).value(0.5f);
    }
    engine::ScopedPrefs again(file);
    EXPECT_EQ(SubjectPrefsString("Name", "").value(), "brigade");
    EXPECT_EQ(SubjectPrefsFloat("Volume", 1.0f).value(), 0.5f);
    EXPECT_EQ(SubjectPrefsInt("Name", 4).value(), 4);  // a string entry is not an int
}

}  // namespace
