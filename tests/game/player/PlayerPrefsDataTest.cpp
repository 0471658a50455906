// The settings gateway: a read of a missing key stores its default; keys are the member names.
#include "game/player/PlayerPrefsData.h"

#include <gtest/gtest.h>

#include "engine/platform/ScopedPrefs.h"

namespace {

TEST(PlayerPrefsDataTest, AFirstReadStoresTheDefaultUnderTheMemberName) {
    engine::ScopedPrefs prefs;
    // The key is missing in the fresh store, so the default is both returned and written.
    EXPECT_EQ(PlayerPrefsData::GetFloatData(ePlayerPrefsData::Saturation, 0.5f), 0.5f);
    EXPECT_TRUE(prefs.Store().HasKey("Saturation"));
    // The fallback of -1 differs from the default, so 0.5 can come only from a stored value.
    EXPECT_EQ(prefs.Store().GetFloat("Saturation", -1.0f), 0.5f);

    EXPECT_EQ(PlayerPrefsData::GetStringData(ePlayerPrefsData::STAGE_CLEAR, ""), "");
    EXPECT_TRUE(prefs.Store().HasKey("STAGE_CLEAR"));
    // A key given as text is used unchanged. Its default 0 equals what a missing key would answer,
    // so HasKey must show that it was stored.
    EXPECT_EQ(PlayerPrefsData::GetIntData("ShopDailySlot3", 0), 0);
    EXPECT_TRUE(prefs.Store().HasKey("ShopDailySlot3"));
}

TEST(PlayerPrefsDataTest, AStoredValueWinsOverTheDefault) {
    engine::ScopedPrefs prefs;
    PlayerPrefsData::SetIntData(ePlayerPrefsData::BGM_Mute, 1);
    PlayerPrefsData::SetFloatData(ePlayerPrefsData::Effect_Volume, 0.25f);
    PlayerPrefsData::SetStringData(ePlayerPrefsData::STAGE_CLEAR, "0:3,");
    PlayerPrefsData::SetIntData("ShopDailySlotOn2", 4);
    EXPECT_EQ(PlayerPrefsData::GetIntData(ePlayerPrefsData::BGM_Mute, 0), 1);
    EXPECT_EQ(PlayerPrefsData::GetFloatData(ePlayerPrefsData::Effect_Volume, 1.0f), 0.25f);
    EXPECT_EQ(PlayerPrefsData::GetStringData(ePlayerPrefsData::STAGE_CLEAR, ""), "0:3,");
    EXPECT_EQ(PlayerPrefsData::GetIntData("ShopDailySlotOn2", 0), 4);
    // Reading past the gateway shows that the member and the plain text "BGM_Mute" reach the same
    // entry.
    EXPECT_EQ(prefs.Store().GetInt("BGM_Mute", -1), 1);
}

TEST(PlayerPrefsDataTest, EveryMemberHasItsOwnName) {
    // The names stand in the order of the enum's values, 0 to 10. They are also the stored keys,
    // so respelling one would leave values saved under it unread.
    const char* names[] = {"BMG_Volume",  "BGM_Mute", "Effect_Volume", "Effect_Mute",
                           "STAGE_CLEAR", "Contrast", "Saturation",    "GraphicMode",
                           "Balance",     "Redgem",   "Tutorial"};
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(MemberName(static_cast<ePlayerPrefsData>(i)), names[i]) << i;
    }
    // 11 is the first value past the list; a named member added there fails here until the list
    // and loop bound grow.
    EXPECT_EQ(MemberName(static_cast<ePlayerPrefsData>(11)), "");
}

}  // namespace
