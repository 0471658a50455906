// The reward popup: what each kind of line shows, crediting unless it only shows a result,
// scrolling from five lines, reuse of its slots, and the callback after it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ScreensTest.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/data/ConstValue.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/BaseData.h"
#include "game/player/InvenData.h"
#include "game/player/SaveData.h"
#include "game/screens/Popup_CommonReward.h"
#include "game/ui/Utils.h"

namespace screens_test {
namespace {

using Item = ConstValue::ITEM_TYPE;

class CommonRewardTest : public ScreensTest {
  protected:
    void SetUp() override { Boot(); }

    Popup_CommonReward* Show(const std::vector<RewardItem>& lines, bool isResult,
                             engine::Action<> callback = {}) {
        auto* popup = Open<Popup_CommonReward>(E_POPUP::CommonReward);
        EXPECT_NE(popup, nullptr);
        if (popup != nullptr) {
            popup->OpenPopup();
            popup->Init("Title", "Desc", lines, isResult, std::move(callback));
        }
        return popup;
    }
    static std::string CountOf(engine::SceneObject* slot) {
        return slot->GetTransform()
            .Find("text_count")
            ->GetObject()
            .GetComponent<engine::Text>()
            ->GetText();
    }
    static engine::Image* IconOf(engine::SceneObject* slot) {
        return slot->GetTransform().Find("icon")->GetObject().GetComponent<engine::Image>();
    }
    static BaseData& Base() { return *SaveData::baseData; }
    /// The longest side of the icon as shown, canvas units.
    static float ShownSize(engine::Image* icon) {
        const engine::Vec2 size = engine::LayoutRect::Of(icon->GetObject())->Size();
        return std::max(size.x, size.y) * icon->GetTransform().LocalScale().x;
    }
};

TEST_F(CommonRewardTest, EachKindOfLineShowsItsIconAndAmountAndIsCreditedUnlessAResult) {
    const struct {
        RewardItem item;
        const char* count;
        const char* sprite;
    } cases[] = {
        {{Item::GOLD, -1, 1000000}, "1000k", "common_icon_gold"},
        {{Item::REDJAM, -1, 1000000}, "1,000,000", "common_icon_gem"},
        {{Item::PIECE, 4, 1200},
         "Shield Tank  x1,200",
         "common_icon_piece_tank5"},  // names its tank
        {{Item::FUEL, -1, 60}, "60", "common_icon_oil"},
    };
    for (bool isResult : {true, false}) {
        const std::int64_t gold = Base().curGold;
        const int gem = Base().curGem;
        const int fuel = Base().curFuel;
        const int pieces = SaveData::invenData->GetInvenData(4)->remainPiece;
        std::vector<RewardItem> lines;
        for (const auto& c : cases) {
            lines.push_back(c.item);
        }
        Popup_CommonReward* popup = Show(lines, isResult);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->rewardSlots().size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            engine::SceneObject* slot = popup->rewardSlots()[i];
            EXPECT_EQ(CountOf(slot), cases[i].count) << i;
            ASSERT_NE(IconOf(slot)->GetSprite(), nullptr);
            EXPECT_EQ(IconOf(slot)->GetSprite()->Name(), cases[i].sprite) << i;
            EXPECT_FLOAT_EQ(ShownSize(IconOf(slot)), Popup_CommonReward::kIconBox) << i;
        }
        const int paid = isResult ? 0 : 1;
        EXPECT_EQ(Base().curGold, gold + paid * 1000000) << "result " << isResult;
        EXPECT_EQ(Base().curGem, gem + paid * 1000000) << "result " << isResult;
        // Fuel from a reward goes above the cap of the time charge.
        EXPECT_EQ(Base().curFuel, fuel + paid * 60) << "result " << isResult;
        EXPECT_EQ(SaveData::invenData->GetInvenData(4)->remainPiece, pieces + paid * 1200);
        popup->ClosePopup(false);
        Frames(1);
    }
}

TEST_F(CommonRewardTest, ATankLineMakesTheKindOwnedAndShowsItsPictureLarger) {
    ASSERT_FALSE(SaveData::invenData->GetInvenData(9)->isGain);
    Popup_CommonReward* popup = Show({{Item::TANK, 9, 1}}, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(SaveData::invenData->GetInvenData(9)->isGain);
    engine::Image* icon = IconOf(popup->rewardSlots().at(0));
    EXPECT_FLOAT_EQ(ShownSize(icon), Popup_CommonReward::kTankIconBox);
    ASSERT_NE(icon->GetSprite(), nullptr);
    EXPECT_EQ(icon->GetSprite()->Name(),
              TableController::instance->dataTable->GetTankData(9)->imageStr);
}

TEST_F(CommonRewardTest, FiveLinesScrollFourDoNotAndANewShowingReplacesTheSlots) {
    const RewardItem gem{Item::REDJAM, -1, 5};
    Popup_CommonReward* popup = Show({gem, gem, gem, gem}, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->sr->InputEnabled());
    const std::vector<engine::SceneObject*> four = popup->rewardSlots();
    popup->Init("Title", "Desc", {gem, gem, gem, gem, gem}, true, {});
    EXPECT_TRUE(popup->sr->InputEnabled());
    EXPECT_EQ(popup->rewardSlots().size(), 5u);
    popup->Init("Title", "Desc", {gem}, true, {});
    ASSERT_EQ(popup->rewardSlots().size(), 1u);
    std::size_t activeSlots = 0;
    for (std::size_t i = 0; i < popup->tsRoot->ChildCount(); ++i) {
        activeSlots += popup->tsRoot->GetChild(i)->GetObject().ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(activeSlots, 1u) << "the slots of the last showing were handed back";
    EXPECT_EQ(popup->text_title->GetText(), "Title");
    EXPECT_EQ(popup->text_desc->GetText(), "Desc");
}

TEST_F(CommonRewardTest, TheCallbackRunsOnceThePopupHasClosedAndIsNotKeptForTheNextShowing) {
    std::vector<bool> openAtCallback;
    Popup_CommonReward* popup = Show({{Item::GOLD, -1, 10}}, true, [&] {
        openAtCallback.push_back(PopupController::instance->IsPopupOpen());
    });
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap(popup->GetObject().Path() + "/Panel/confirm"));
    EXPECT_EQ(openAtCallback, std::vector<bool>{false});
    EXPECT_FALSE(popup->GetObject().ActiveSelf());

    Popup_CommonReward* again = Show({{Item::GOLD, -1, 10}}, true);
    ASSERT_EQ(again, popup) << "the closed popup is reused";
    ASSERT_TRUE(Tap(popup->GetObject().Path() + "/Panel/close"));
    EXPECT_EQ(openAtCallback.size(), 1u);
}

TEST_F(CommonRewardTest, APurchaseIsShownAndGranted) {
    const int gem = Base().curGem;
    CustomUtils::Utils::BuyItem("Purchase complete", "300 gems", ConstValue::SHOP_SALE_TYPE::GEM,
                                300, 0);
    auto* popup = dynamic_cast<Popup_CommonReward*>(PopupController::instance->CurPopupOpen());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Base().curGem, gem + 300);
    ASSERT_EQ(popup->rewardSlots().size(), 1u);
    EXPECT_EQ(CountOf(popup->rewardSlots()[0]), "300");
    EXPECT_EQ(popup->text_title->GetText(), "Purchase complete");
}

}  // namespace
}  // namespace screens_test
