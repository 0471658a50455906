// The level-up popup: the new level and the rewards of its row, and the signed reward line.
#include <gtest/gtest.h>

#include <string>

#include "ScreensTest.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/Popup_Levelup.h"
#include "game/screens/RewardItem_Horizontal.h"

namespace screens_test {
namespace {

using Item = ConstValue::ITEM_TYPE;

// Each test boots the game afresh in SetUp, so a popup opened by one test is not carried into the
// next.
class LevelupTest : public ScreensTest {
  protected:
    void SetUp() override { Boot(); }
};

TEST_F(LevelupTest, ShowsTheNewLevelWithTheGoldAndGemsOfItsRow) {
    auto* popup = Open<Popup_Levelup>(E_POPUP::Levelup);
    ASSERT_NE(popup, nullptr);
    // The level is set before the popup opens, and the texts are read only after both calls.
    popup->SetLevelData(5);  // level 5: 8000 gold, 100 gems
    popup->OpenPopup();
    const std::string root = popup->GetObject().Path() + "/Context/";
    EXPECT_EQ(TextAt(root + "levelBG/level"), "5");
    EXPECT_EQ(TextAt(root + "RewardItemGrid/gold/REWORD"), "+8000");
    EXPECT_EQ(TextAt(root + "RewardItemGrid/gem/REWORD"), "+100");
    // The tap is asserted first, and ActiveSelf then looks at the popup's own switch, so a hidden
    // parent would not pass for a closed popup.
    ASSERT_TRUE(Tap(root + "CloseButton"));
    EXPECT_FALSE(popup->GetObject().ActiveSelf());
}

TEST_F(LevelupTest, ARewardLineIsSignedAndTakesTheIconOfGoldOrGems) {
    auto* popup = Open<Popup_Levelup>(E_POPUP::Levelup);
    ASSERT_NE(popup, nullptr);
    // The next line takes entry 0, so an empty list has to stop the test here.
    ASSERT_GE(popup->rewardItems().size(), 1u);
    RewardItem_Horizontal* line = popup->rewardItems()[0];
    // The order matters: all cases fill the same line, and FUEL expects the gem icon only because
    // REDJAM ran just before it. Zero counts as not positive, so it reads "-0".
    const struct {
        Item type;
        std::int64_t amount;
        const char* text;
        const char* sprite;
    } cases[] = {
        {Item::GOLD, 500, "+500", "common_icon_gold"},
        {Item::REDJAM, 20, "+20", "common_icon_gem"},
        {Item::FUEL, -3, "-3", "common_icon_gem"},  // other kinds keep the icon
        {Item::GOLD, 0, "-0", "common_icon_gold"},
    };
    for (const auto& c : cases) {
        line->SetReward(c.type, c.amount);
        EXPECT_EQ(line->amountText()->GetText(), c.text) << c.amount;
        ASSERT_NE(line->itemImage()->GetSprite(), nullptr);
        EXPECT_EQ(line->itemImage()->GetSprite()->Name(), c.sprite) << c.amount;
    }
}

}  // namespace
}  // namespace screens_test
