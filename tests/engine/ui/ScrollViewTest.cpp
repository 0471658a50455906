// Scroll views: dragging with rubber-band limits, inertia coming to rest, springing back inside
// the limits, value-changed positions, the wheel, input off, and a view that moves its viewport.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::test {
namespace {

// A 600 x 800 view over a 600 x 2000 list whose top starts at the view's top: the content's
// position runs from 0 (top shown) to 1200 (bottom shown).
class ScrollViewTest : public UiTest {
  protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas("UICanvas");
        LayoutRect* scroll = MakeRect("Scroll", &canvas->GetObject(), {600, 800});
        scroll->GetObject().AddComponent<HitArea>();
        view = scroll->GetObject().AddComponent<ScrollView>();
        LayoutRect* viewport = MakeRect("Viewport", &scroll->GetObject(), {0, 0});
        viewport->SetAnchors({0, 0}, {1, 1});
        viewport->GetObject().AddComponent<RectMask>();
        content = MakeRect("Content", &viewport->GetObject(), {0, 2000});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        view->SetViewport(viewport);
        view->SetContent(content);
        view->SetHorizontal(false);
        view->onValueChanged.Connect(*view, [this](Vec2 p) { positions.push_back(p); });
        view->onBeginDrag.Connect(*view, [this] { journal.push_back("begin"); });
        view->onEndDrag.Connect(*view, [this] { journal.push_back("end"); });
        Frames(1);
    }

    float Y() const { return content->AnchoredPosition().y; }
    /// Runs frames until the content stops moving (at most `limit`); returns the frames run.
    int RunUntilAtRest(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            const float before = Y();
            Frames(1);
            if (Y() == before && view->Velocity() == Vec2{}) {
                return i + 1;
            }
        }
        return limit;
    }

    ScrollView* view = nullptr;
    LayoutRect* content = nullptr;
    std::vector<Vec2> positions;
};

TEST_F(ScrollViewTest, AFlingCarriesOnAndComesToRest) {
    driver.Press(Screen({0, 0}));
    driver.DragTo(Screen({0, 300}), 10);  // 30 pixels a frame, upward: later rows come in
    driver.Release();
    driver.Run();
    const float released = Y();
    EXPECT_GE(released, 300);  // the pointer's 300 pixels, and the release frame's inertia
    EXPECT_GT(view->Velocity().y, 0);

    const int frames = RunUntilAtRest();
    EXPECT_LT(frames, 600);
    EXPECT_GT(Y(), released + 50);  // the inertia carried it on
    EXPECT_LT(Y(), 1200);
    const std::size_t events = positions.size();
    Frames(30);
    EXPECT_EQ(positions.size(), events);  // at rest nothing more is reported
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(ScrollViewTest, DraggedPastTheTopTheListFollowsByMovementTypeAndSpringsBack) {
    struct Case {
        ScrollMovement movement;
        float whileDragged;  // content position with the pointer 300 pixels down
        float atRest;
    };
    const float rubber = -(1 - 1 / (300 * 0.55f / 800 + 1)) * 800;
    const Case cases[] = {{ScrollMovement::Unrestricted, -300, -300},
                          {ScrollMovement::Elastic, rubber, 0},
                          {ScrollMovement::Clamped, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.movement));
        view->SetMovementType(c.movement);
        view->SetInertia(false);
        content->SetAnchoredPosition({0, 0});
        Frames(1);
        driver.Press(Screen({0, 0}));
        driver.DragTo(Screen({0, -300}), 6);
        driver.Run();
        EXPECT_NEAR(Y(), c.whileDragged, 1e-2f);
        driver.Release();
        driver.Run();
        RunUntilAtRest();
        EXPECT_NEAR(Y(), c.atRest, 1e-3f);
    }
}

TEST_F(ScrollViewTest, AFlingPastTheBottomSpringsBackExactlyToTheLimit) {
    content->SetAnchoredPosition({0, 1100});
    Frames(1);
    driver.Press(Screen({0, -200}));
    driver.DragTo(Screen({0, 200}), 5);  // 80 pixels a frame towards the end
    driver.Release();
    driver.Run();
    EXPECT_GT(Y(), 1200);  // past the limit, held by the rubber band

    EXPECT_LT(RunUntilAtRest(), 600);
    EXPECT_NEAR(Y(), 1200, 1e-3f);
    EXPECT_NEAR(positions.back().y, 0, 1e-5f);  // the bottom of the range
}

TEST_F(ScrollViewTest, ValueChangedCarriesTheNormalizedPosition) {
    view->SetNormalizedPosition({0, 0});
    EXPECT_FLOAT_EQ(Y(), 1200);
    Frames(1);
    view->SetNormalizedPosition({0, 0.25f});
    Frames(1);
    content->SetAnchoredPosition({0, 0});  // moved by other code: reported too
    Frames(1);

    ASSERT_EQ(positions.size(), 3u);
    EXPECT_FLOAT_EQ(positions[0].y, 0);
    EXPECT_NEAR(positions[1].y, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(positions[2].y, 1);
    EXPECT_NEAR(Y(), 0, 1e-3f);
    EXPECT_EQ(view->NormalizedPosition(), positions.back());
}

TEST_F(ScrollViewTest, StopMovementEndsTheInertia) {
    driver.Press(Screen({0, 0}));
    driver.DragTo(Screen({0, 300}), 10);
    driver.Release();
    driver.Run();
    view->StopMovement();
    const float stopped = Y();
    Frames(10);
    EXPECT_FLOAT_EQ(Y(), stopped);
}

TEST_F(ScrollViewTest, TheWheelMovesTheList) {
    view->SetScrollSensitivity(40);
    driver.Scroll(Screen({0, 0}), {0, -3});  // towards the user: later rows come in
    driver.Run();
    EXPECT_FLOAT_EQ(Y(), 120);
}

TEST_F(ScrollViewTest, WithInputOffDragsAndTheWheelDoNothing) {
    view->SetInputEnabled(false);
    driver.Press(Screen({0, 0}));
    driver.DragTo(Screen({0, 300}), 10);
    driver.Release();
    driver.Scroll(Screen({0, 0}), {0, -3});
    driver.Run();
    EXPECT_FLOAT_EQ(Y(), 0);
    EXPECT_TRUE(journal.empty());

    // Turned off in the middle of a drag, the drag ends quietly.
    view->SetInputEnabled(true);
    driver.Press(Screen({0, 0}));
    driver.DragTo(Screen({0, 100}), 5);
    driver.Run();
    view->SetInputEnabled(false);
    const float held = Y();
    driver.DragTo(Screen({0, 200}), 5);
    driver.Release();
    driver.Run();
    EXPECT_FLOAT_EQ(Y(), held);
    EXPECT_EQ(journal, (std::vector<std::string>{"begin"}));
}

TEST_F(ScrollViewTest, AViewWhoseContentIsItsViewportFollowsThePointerOneToOne) {
    LayoutRect* viewport = view->Viewport();
    view->SetContent(viewport);
    view->SetMovementType(ScrollMovement::Unrestricted);
    view->SetInertia(false);
    driver.Press(Screen({0, 0}));
    driver.DragTo(Screen({0, -250}), 5);
    driver.Release();
    driver.Run();
    EXPECT_NEAR(viewport->AnchoredPosition().y, -250, 1e-3f);
}

TEST_F(ScrollViewTest, CellsOutsideTheViewportDoNotTakeThePointer) {
    LayoutRect* cell = MakeRect("Cell", &content->GetObject(), {600, 100});
    cell->SetAnchors({0.5f, 1}, {0.5f, 1});
    cell->SetAnchoredPosition({0, -900});  // below the view's bottom edge
    cell->GetObject().AddComponent<Image>();

    EXPECT_EQ(Ui().Raycast(Screen({0, -500})).object, nullptr);  // outside the scroll view
    content->SetAnchoredPosition({0, 600});
    // The cell's centre: 400 + 600 - 900 = 100 units above the view's centre.
    EXPECT_EQ(Ui().Raycast(Screen({0, 100})).object, &cell->GetObject());
}

}  // namespace
}  // namespace engine::test
