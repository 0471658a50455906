// The reward popup: what each kind of line shows, crediting unless it only shows a result,
// scrolling from five lines, a panel sized to its lines, reuse of its slots, and the callback
// after it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ScreensTest.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Canvas.h"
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
#include "game/ui/CommonButton.h"
#include "game/ui/Utils.h"

namespace screens_test {
namespace {

using Item = ConstValue::ITEM_TYPE;

class CommonRewardTest : public ScreensTest {
  protected:
    void SetUp() override { Boot(); }

    // Opens the popup first and fills it afterwards with Init, where the lines are credited unless
    // isResult is set. Returns null when the popup did not open, so callers assert on the result.
    Popup_CommonReward* Show(const std::vector<RewardItem>& lines, bool isResult,
                             engine::Action<> callback = {}) {
        auto* popup = Open<Popup_CommonReward>(E_POPUP::CommonReward);
        // ASSERT macros return without a value and cannot be used in a function that returns a
        // pointer, so the failure is noted here and null is passed on.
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
        // The layout size does not include the icon's own scale, so the longer side is multiplied
        // by it. Only the x scale is used, which fits an icon scaled evenly.
        return std::max(size.x, size.y) * icon->GetTransform().LocalScale().x;
    }
};

TEST_F(CommonRewardTest, EachKindOfLineShowsItsIconAndAmountAndIsCreditedUnlessAResult) {
    // Each row holds a line, the amount text and the sprite name expected for it. A line is its
    // kind, its tank kind and its amount, with -1 where no tank is meant. Gold is shortened, so
    // 1000000 reads 1000k, while the same number of gems is written out with separators.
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
        // The balances are read anew in each pass and before Show, because the crediting has
        // already happened when Show returns.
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
            // Sprites of different sizes are all scaled so that their longest side fills the same
            // box.
            EXPECT_FLOAT_EQ(ShownSize(IconOf(slot)), Popup_CommonReward::kIconBox) << i;
        }
        // Turns the two cases into one sum: a result must leave each balance unchanged, and a real
        // reward adds the full amount exactly once.
        const int paid = isResult ? 0 : 1;
        EXPECT_EQ(Base().curGold, gold + paid * 1000000) << "result " << isResult;
        EXPECT_EQ(Base().curGem, gem + paid * 1000000) << "result " << isResult;
        // Fuel from a reward goes above the cap of the time charge.
        EXPECT_EQ(Base().curFuel, fuel + paid * 60) << "result " << isResult;
        EXPECT_EQ(SaveData::invenData->GetInvenData(4)->remainPiece, pieces + paid * 1200);
        // Closes the popup so that the second pass opens it again from a closed state.
        popup->ClosePopup(false);
        Frames(1);
    }
}

TEST_F(CommonRewardTest, ATankLineMakesTheKindOwnedAndShowsItsPictureLarger) {
    // The tank must not be owned beforehand, or the check after the showing would prove nothing.
    ASSERT_FALSE(SaveData::invenData->GetInvenData(9)->isGain);
    Popup_CommonReward* popup = Show({{Item::TANK, 9, 1}}, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(SaveData::invenData->GetInvenData(9)->isGain);
    engine::Image* icon = IconOf(popup->rewardSlots().at(0));
    // Tank pictures use a box of their own instead of the one shared by the other kinds.
    EXPECT_FLOAT_EQ(ShownSize(icon), Popup_CommonReward::kTankIconBox);
    ASSERT_NE(icon->GetSprite(), nullptr);
    // The expected name comes from the tank's table row, so a change of the data does not break
    // the check.
    EXPECT_EQ(icon->GetSprite()->Name(),
              TableController::instance->dataTable->GetTankData(9)->imageStr);
}

TEST_F(CommonRewardTest, FiveLinesScrollFourDoNotAndANewShowingReplacesTheSlots) {
    const RewardItem gem{Item::REDJAM, -1, 5};
    Popup_CommonReward* popup = Show({gem, gem, gem, gem}, true);
    ASSERT_NE(popup, nullptr);
    // Four lines fit, so the scroll view takes no input; the fifth line below switches it on.
    EXPECT_FALSE(popup->sr->InputEnabled());
    const std::vector<engine::SceneObject*> four = popup->rewardSlots();
    // Init is called again on the open popup, without closing it in between. It has to replace the
    // slots of the previous showing and not add to them.
    popup->Init("Title", "Desc", {gem, gem, gem, gem, gem}, true, {});
    EXPECT_TRUE(popup->sr->InputEnabled());
    EXPECT_EQ(popup->rewardSlots().size(), 5u);
    popup->Init("Title", "Desc", {gem}, true, {});
    ASSERT_EQ(popup->rewardSlots().size(), 1u);
    // Slots handed back may stay under the root as inactive children, so ChildCount() alone would
    // not tell how many are on show. Only the active ones are counted.
    std::size_t activeSlots = 0;
    for (std::size_t i = 0; i < popup->tsRoot->ChildCount(); ++i) {
        activeSlots += popup->tsRoot->GetChild(i)->GetObject().ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(activeSlots, 1u) << "the slots of the last showing were handed back";
    EXPECT_EQ(popup->text_title->GetText(), "Title");
    EXPECT_EQ(popup->text_desc->GetText(), "Desc");
}

/// The object's rectangle on screen, in pixels.
engine::Rect ScreenRect(const engine::SceneObject& object) {
    const engine::Canvas* canvas = engine::Canvas::Of(object);
    // Starts inside out, with a huge minimum and a hugely negative maximum, so the first corner
    // replaces both and no special case is needed.
    engine::Rect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const engine::Vec3& corner : engine::LayoutRect::Of(object)->WorldCorners()) {
        // The corners are in world space. They go through the object's own canvas, so rectangles
        // of different objects can be compared in pixels.
        const engine::Vec2 p = canvas->WorldToScreen(corner);
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    return box;
}

TEST_F(CommonRewardTest, ThePanelGrowsWithItsLinesAndALongListScrollsToItsLastLine) {
    const RewardItem gem{Item::REDJAM, -1, 5};
    Popup_CommonReward* popup = Show({gem}, true);
    ASSERT_NE(popup, nullptr);
    engine::SceneObject& panel = popup->GetTransform().Find("Panel")->GetObject();
    engine::SceneObject& list = popup->sr->GetObject();
    engine::SceneObject& confirm = popup->confirm->GetObject();
    engine::SceneObject& desc = popup->text_desc->GetObject();
    float lastHeight = 0;
    // Runs from one line to six, so that both the growing panel and the scrolling list are
    // covered, each step compared with the height of the step before.
    for (int lines = 1; lines <= 6; ++lines) {
        SCOPED_TRACE(std::to_string(lines) + " lines");
        // The round parentheses matter: they ask for that many copies of the line.
        popup->Init("Title", "Desc", std::vector<RewardItem>(static_cast<std::size_t>(lines), gem),
                    true, {});
        // Sizes are measured after the layout had frames to follow the new lines; measured at once
        // they could still belong to the previous count.
        Frames(2);
        const engine::Rect p = ScreenRect(panel);
        const engine::Rect l = ScreenRect(list);
        const float height = p.max.y - p.min.y;
        if (lines == 1) {
            // The limit is 768 pixels, 0.4 of 1920.
            EXPECT_LT(height, 0.4f * 1920) << "one line in a panel of " << height;
        } else if (lines <= Popup_CommonReward::kLinesUnscrolled) {
            // Each further line makes the panel 122 pixels taller, with one pixel allowed for
            // rounding.
            EXPECT_NEAR(height - lastHeight, 110 + 12, 1) << "a line more, a line taller";
        } else {
            EXPECT_LT(height - lastHeight, 110) << "a long list scrolls instead";
        }
        lastHeight = height;
        // Every line not scrolled away lies within the list's box.
        for (engine::SceneObject* slot : popup->rewardSlots()) {
            const engine::Rect r = ScreenRect(*slot);
            // Lines entirely above or below the list's box are skipped. A line that overlaps the
            // box must not stick out at the top; the bottom edge is not checked, because a
            // scrolling list may cut a line there.
            if (r.max.y > l.min.y && r.min.y < l.max.y) {
                EXPECT_LE(r.max.y, l.max.y + 1);
            }
        }
        // Screen y grows upwards, so the button's top edge has to lie at or under the list's
        // bottom edge.
        EXPECT_LE(ScreenRect(confirm).max.y, l.min.y) << "OK below the list";
        // The description may reach up to 12 pixels into the list's box before this fails.
        EXPECT_GE(ScreenRect(desc).min.y, l.max.y - 12) << "the text above the list";
        EXPECT_GE(ScreenRect(confirm).min.y, p.min.y) << "OK inside the panel";
    }

    // The sixth line is reached by dragging the list up.
    const engine::Rect l = ScreenRect(list);
    const engine::Vec2 middle = (l.min + l.max) * 0.5f;
    driver.Press(middle);
    // Moves up by 500 pixels from the middle of the list, which pulls the content up and brings
    // the lower lines into the box.
    driver.DragTo({middle.x, middle.y + 500}, 10);
    driver.Release();
    Play();
    // Waits for the scrolling to come to rest, since a position taken while the content still
    // moves would not be the final one.
    Frames(60);
    const engine::Rect last = ScreenRect(*popup->rewardSlots().back());
    // Both edges of the last line are checked, with a pixel to spare, so a line only half scrolled
    // in would fail.
    EXPECT_GE(last.min.y, l.min.y - 1) << "the last line is whole in the list";
    EXPECT_LE(last.max.y, l.max.y + 1);
}

TEST_F(CommonRewardTest, TheCallbackRunsOnceThePopupHasClosedAndIsNotKeptForTheNextShowing) {
    // A list instead of a flag, because it records how often the callback ran as well as whether a
    // popup was open each time.
    std::vector<bool> openAtCallback;
    Popup_CommonReward* popup = Show({{Item::GOLD, -1, 10}}, true, [&] {
        openAtCallback.push_back(PopupController::instance->IsPopupOpen());
    });
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap(popup->GetObject().Path() + "/Panel/confirm"));
    // One entry, and it is false: the callback ran once, with no popup open any more, so it can
    // open the next popup itself.
    EXPECT_EQ(openAtCallback, std::vector<bool>{false});
    EXPECT_FALSE(popup->GetObject().ActiveSelf());

    // Shown without a callback. The same popup object comes back, so a callback left over from the
    // first showing would run again on closing.
    Popup_CommonReward* again = Show({{Item::GOLD, -1, 10}}, true);
    ASSERT_EQ(again, popup) << "the closed popup is reused";
    ASSERT_TRUE(Tap(popup->GetObject().Path() + "/Panel/close"));
    // Still a single call after the second closing, this time through the close button.
    EXPECT_EQ(openAtCallback.size(), 1u);
}

TEST_F(CommonRewardTest, APurchaseIsShownAndGranted) {
    const int gem = Base().curGem;
    // BuyItem opens the popup itself, so the popup is fetched from the controller afterwards and
    // not through Show.
    CustomUtils::Utils::BuyItem("Purchase complete", "300 gems", ConstValue::SHOP_SALE_TYPE::GEM,
                                300, 0);
    // The cast gives null when some other kind of popup is on top, so the assertion checks the
    // type as well.
    auto* popup = dynamic_cast<Popup_CommonReward*>(PopupController::instance->CurPopupOpen());
    ASSERT_NE(popup, nullptr);
    // Exactly 300 more, so the purchase is credited once even though it also goes through a popup
    // that can credit its lines.
    EXPECT_EQ(Base().curGem, gem + 300);
    ASSERT_EQ(popup->rewardSlots().size(), 1u);
    EXPECT_EQ(CountOf(popup->rewardSlots()[0]), "300");
    EXPECT_EQ(popup->text_title->GetText(), "Purchase complete");
}

}  // namespace
}  // namespace screens_test
