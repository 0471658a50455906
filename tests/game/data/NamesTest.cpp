// Enumeration members whose names are texts the game looks up: scenes, canvases, statistic
// titles and interface text keys.
#include <gtest/gtest.h>

#include "game/data/ConstValue.h"
#include "game/data/E_LocalizeKey.h"

namespace {

// Checks that enumeration values turn into the exact texts used for lookups, and that a value
// without a member gives an empty text.
TEST(NamesTest, ConstValueMemberNames) {
    EXPECT_EQ(ConstValue::NameOf(ConstValue::SCENENAME::IntroScene), "IntroScene");
    EXPECT_EQ(ConstValue::NameOf(ConstValue::SCENENAME::MainScene), "MainScene");
    EXPECT_EQ(ConstValue::NameOf(ConstValue::SORTLAYER_ORDER::BgCanvas), "BgCanvas");
    EXPECT_EQ(ConstValue::NameOf(ConstValue::SORTLAYER_ORDER::PopupCanvas), "PopupCanvas");
    EXPECT_EQ(ConstValue::NameOf(ConstValue::TANK_INFO_TYPE::AREA), "AREA");
    // The casts make values that no member has, one past the scenes and one below zero.
    EXPECT_EQ(ConstValue::NameOf(static_cast<ConstValue::SCENENAME>(3)), "");
    EXPECT_EQ(ConstValue::NameOf(static_cast<ConstValue::SORTLAYER_ORDER>(-1)), "");
}

TEST(NamesTest, InterfaceTextKeysByValue) {
    // Ties keys to their numbers, so reordering is noticed: if Gem no longer had value 32, its
    // pair would fail.
    const std::pair<int, const char*> cases[] = {
        {0, "cancel"},       {13, "claim_twotimes"},   {16, "startAniworldMapTitle"},
        {17, "stageString"}, {24, "DailyRewardTitle"}, {32, "Gem"},
        {49, "Damage"},      {50, "DamageRange"},      {67, "GemLimit"},
        {72, "gameguide"},
    };
    for (const auto& [value, name] : cases) {
        EXPECT_EQ(NameOf(static_cast<E_LocalizeKey>(value)), name) << value;
    }
    // The count is itself not a key, so it tests the upper edge.
    EXPECT_EQ(NameOf(static_cast<E_LocalizeKey>(E_LocalizeKeyCount)), "");
}

}  // namespace
