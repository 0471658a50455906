// The popup stack: hand-out, reuse, refusal, closing from any popup, the block layer and the
// open and close actions.
#include <gtest/gtest.h>

#include "engine/app/InputDriver.h"
#include "engine/core/Log.h"
#include "engine/platform/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/ui/PopupTest.h"
#include "game/ui/Popup_Warning.h"
#include "support/EngineTest.h"

namespace popup_test {

// Checks how PopupController hands out, stacks, closes and reuses popups, using TestPopup
// instances that write their calls to a journal. The registration makes the class known to the
// fixture templates, and the fixture loads the scene and connects the journal. GetPopup puts a
// popup on the open list, and OpenPopup is a separate call that runs the open action. Closing
// takes the top popup off the list, moves or hides the block layer and keeps the object for the
// next request. Most tests therefore compare the open list, the sibling order and the block after
// each step.
MB_REGISTER_COMPONENT(TestPopup, [](engine::ComponentFields<TestPopup>& f) {
    // Lets each template set the flag by this name, so whether a second instance may be open is
    // decided per popup kind and not by the class.
    f.Add<bool>("EnableDuplicate", &PopupBase::EnableDuplicate);
});

namespace {

class PopupControllerTest : public PopupTest {
  protected:
    // The journal pointer is static and shared by all TestPopup instances, so it is set for each
    // test and cleared in the destructor. Otherwise it would point into a fixture that no longer
    // exists.
    PopupControllerTest() {
        RegisterTestPopupComponent();
        TestPopup::journal = &journal;
    }
    ~PopupControllerTest() override { TestPopup::journal = nullptr; }

    // Hands out a popup without calling OpenPopup. That already puts it on the stack and shows the
    // block, which is enough for the tests that check only order and closing.
    TestPopup* Get(E_POPUP kind, engine::Action<> open = {}, engine::Action<> close = {}) {
        return scene.controller->GetPopup<TestPopup>(kind, std::move(open), std::move(close));
    }
    // Refers to the controller's own list, lowest popup first, so each call shows the current
    // state.
    [[nodiscard]] const std::vector<PopupBase*>& Open() const {
        return scene.controller->GetOpenPopupList();
    }

    PopupScene scene{*engine};
};

TEST_F(PopupControllerTest, ClosingAnyPopupClosesTheTopOne) {
    ASSERT_NE(scene.controller, nullptr);
    EXPECT_FALSE(scene.BlockActive());
    TestPopup* a = Get(E_POPUP::UserInfo);
    TestPopup* b = Get(E_POPUP::Post);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Open(), (std::vector<PopupBase*>{a, b}));
    EXPECT_EQ(scene.controller->CurPopupOpen(), b);
    EXPECT_TRUE(scene.BlockActive());

    a->ClosePopup(false);  // A asks, the top (B) goes
    EXPECT_EQ(Open(), (std::vector<PopupBase*>{a}));
    EXPECT_FALSE(b->GetObject().ActiveSelf());
    EXPECT_TRUE(a->GetObject().ActiveSelf());
    EXPECT_TRUE(scene.BlockActive()) << "one popup is still open";

    b->ClosePopup(false);  // B is closed: it holds no actions any more
    EXPECT_EQ(Open(), (std::vector<PopupBase*>{a}));
    EXPECT_TRUE(a->GetObject().ActiveSelf());

    // A stays closable (by itself, or by the back key through CurPopupOpen).
    a->ClosePopup(true);
    EXPECT_FALSE(scene.controller->IsPopupOpen());
    EXPECT_FALSE(scene.BlockActive());

    // Reused, B closes only itself.
    Get(E_POPUP::UserInfo);
    TestPopup* b2 = Get(E_POPUP::Post);
    EXPECT_EQ(b2, b);
    b2->ClosePopup(false);
    // A was requested first and lies below B again, so B's close must take B and leave A.
    EXPECT_EQ(Open(), (std::vector<PopupBase*>{a}));
}

TEST_F(PopupControllerTest, ClosingTwiceClosesOnlyOnePopup) {
    TestPopup* a = Get(E_POPUP::UserInfo);
    TestPopup* b = Get(E_POPUP::Post);
    b->ClosePopup(false);
    // By now B is closed and A is on top. If a closed popup could still pass on a close, this call
    // would take A.
    b->ClosePopup(false);
    EXPECT_EQ(Open(), (std::vector<PopupBase*>{a}));
    EXPECT_TRUE(a->GetObject().ActiveSelf());
    a->ClosePopup(false);
    EXPECT_FALSE(scene.controller->IsPopupOpen());
    EXPECT_EQ(scene.controller->CurPopupOpen(), nullptr);
    EXPECT_FALSE(scene.BlockActive()) << "the last popup closed";
}

TEST_F(PopupControllerTest, AClosedPopupIsHandedOutAgainInPlace) {
    TestPopup* first = Get(E_POPUP::UserInfo);
    // Scale and position are changed on purpose, so that the checks below fail unless the next
    // hand-out resets them.
    first->GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
    first->GetTransform().SetLocalPosition({50, 60, 70});
    first->ClosePopup(false);
    Get(E_POPUP::Post);  // one popup open below the reused one

    TestPopup* again = Get(E_POPUP::UserInfo);
    EXPECT_EQ(again, first) << "the same scene object is reused";
    EXPECT_TRUE(again->GetObject().ActiveSelf());
    const engine::Vec3 scale = again->GetTransform().LocalScale();
    const engine::Vec3 position = again->GetTransform().LocalPosition();
    EXPECT_EQ(scale, engine::Vec3(1, 1, 0));
    // Depth follows the number of popups already open: one open before gives z = -2 here, and two
    // open before give -3 in the duplicates test.
    EXPECT_EQ(position, engine::Vec3(0, 0, -2)) << "one popup was open before it";
    // InitUI runs at every hand-out, so two hand-outs count two calls, while the popup's own flag
    // lets the one-time part run once.
    EXPECT_EQ(again->initCalls, 2);
    EXPECT_EQ(again->initWork, 1) << "InitUI's guard keeps its one-time work to the first call";
    EXPECT_EQ(again->GetTransform().SiblingIndex(),
              static_cast<int>(scene.controller->GetTransform().ChildCount()) - 1)
        << "drawn on top of its siblings";
}

TEST_F(PopupControllerTest, DuplicatesFollowTheTemplate) {
    TestPopup* single = Get(E_POPUP::UserInfo);  // EnableDuplicate false
    ASSERT_NE(single, nullptr);
    // The kind is still open and its template forbids duplicates, so the request is refused with
    // null and not answered with the open instance.
    EXPECT_EQ(Get(E_POPUP::UserInfo), nullptr);
    EXPECT_EQ(Open().size(), 1u) << "a refusal changes nothing";

    TestPopup* p1 = Get(E_POPUP::Post);  // EnableDuplicate true
    TestPopup* p2 = Get(E_POPUP::Post);
    ASSERT_NE(p2, nullptr);
    EXPECT_NE(&p1->GetObject(), &p2->GetObject());
    EXPECT_EQ(p2->GetTransform().LocalPosition().z, -3);
    // The second instance is on top, so it goes first. That makes it the first in line for reuse
    // as well.
    p2->ClosePopup(false);
    p1->ClosePopup(false);
    // Both are closed now; the next two requests reuse them in closing order.
    EXPECT_EQ(Get(E_POPUP::Post), p2);
    EXPECT_EQ(Get(E_POPUP::Post), p1);
}

TEST_F(PopupControllerTest, RequestsThatCannotBeMetChangeNothing) {
    engine::ScopedLogCapture log;
    EXPECT_EQ(scene.controller->GetPopup<TestPopup>(static_cast<E_POPUP>(99)), nullptr)
        << "no template for the kind";
    EXPECT_FALSE(scene.BlockActive());
    EXPECT_FALSE(scene.controller->IsPopupOpen());

    // Counted before the request, because the popup class is known only once an instance has been
    // made from the template. That instance has to be removed again.
    const std::size_t children = scene.controller->GetTransform().ChildCount();
    EXPECT_EQ(scene.controller->GetPopup<Popup_Warning>(E_POPUP::UserInfo), nullptr)
        << "the template holds another popup class";
    EXPECT_TRUE(log.Contains("Popups/Popup_UserInfo"));
    EXPECT_FALSE(scene.BlockActive());
    // Destroyed objects leave the scene as frames run, so one frame passes before the children are
    // counted.
    Frames(1);
    EXPECT_EQ(scene.controller->GetTransform().ChildCount(), children)
        << "the instance made for the refused request is gone";
}

TEST_F(PopupControllerTest, OpenAndCloseActionsRunOnceInOrder) {
    bool openDuringClose = false;
    // Declared before the request so that the close action can capture it by reference. The action
    // runs only at closing, when the pointer has been set.
    TestPopup* popup = nullptr;
    popup = Get(
        E_POPUP::UserInfo, [this] { journal.push_back("openAction"); },
        [&] {
            journal.push_back("closeAction");
            openDuringClose = popup->GetObject().ActiveSelf() && scene.controller->IsPopupOpen();
        });
    EXPECT_TRUE(journal.empty()) << "GetPopup runs no open action";
    popup->OpenPopup();
    popup->OpenPopup();
    popup->ClosePopup(true);
    // TestPopup calls the base method before it writes its own note, so "openAction" comes before
    // "UserInfo.open" and "closeAction" before "UserInfo.escape". The second OpenPopup adds a note
    // but no second "openAction".
    EXPECT_EQ(journal, (std::vector<std::string>{"openAction", "UserInfo.open", "UserInfo.open",
                                                 "closeAction", "UserInfo.escape"}));
    EXPECT_TRUE(openDuringClose) << "the caller's close action runs before the controller's";

    journal.clear();
    // This hand-out passes no actions. Had the reused popup kept its old ones, "openAction" would
    // appear in the journal again.
    Get(E_POPUP::UserInfo)->OpenPopup();
    EXPECT_EQ(journal, (std::vector<std::string>{"UserInfo.open"}))
        << "actions belong to one hand-out";
}

TEST_F(PopupControllerTest, TheBlockLayerTakesThePointerFromWhatLiesUnder) {
    int clicks = 0;
    auto* under = engine::SceneObject::Find("btn_Under")->GetComponent<engine::Button>();
    under->onClick.Connect(*under, [&clicks] { ++clicks; });
    // Taken once and used for both taps, so the only difference between them is whether the popup
    // is open.
    const engine::Vec2 at = *engine::InputDriver::ScreenCentreOf("UICanvas/btn_Under");

    // The block alone (the popup's panel is elsewhere) must stop the tap.
    TestPopup* popup = Get(E_POPUP::UserInfo);
    popup->GetTransform().Find("Panel")->GetObject().SetActive(false);
    driver.Tap(at);
    driver.Run();
    EXPECT_EQ(clicks, 0);

    popup->ClosePopup(false);
    // The same point must now reach the button. This shows that the earlier zero came from the
    // block and not from a tap that missed.
    driver.Tap(at);
    driver.Run();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PopupControllerTest, TheBlockMovesBetweenThePopups) {
    TestPopup* a = Get(E_POPUP::UserInfo);
    // Raises the block above A first, so the next request has to place it properly between A and B
    // instead of finding it already there.
    scene.controller->BlockToLast();
    TestPopup* b = Get(E_POPUP::Post);
    const int block = scene.Block()->GetTransform().SiblingIndex();
    // A higher sibling index is drawn later and lies on top, so the expected order is A, block, B
    // with nothing between the block and B.
    EXPECT_EQ(block + 1, b->GetTransform().SiblingIndex()) << "directly under the new popup";
    EXPECT_LT(a->GetTransform().SiblingIndex(), block) << "above the older popup";
    // Closing the upper popup must not leave the block over the one still open.
    b->ClosePopup(false);
    EXPECT_TRUE(scene.BlockActive());
    EXPECT_EQ(scene.Block()->GetTransform().SiblingIndex() + 1, a->GetTransform().SiblingIndex())
        << "back under the popup left on top";
    scene.controller->BlockToFirst();
    EXPECT_EQ(scene.Block()->GetTransform().SiblingIndex(), 0);
}

TEST_F(PopupControllerTest, APopupThatGoesAwayLeavesTheStack) {
    TestPopup* a = Get(E_POPUP::UserInfo);
    TestPopup* b = Get(E_POPUP::Post);
    // The object is destroyed without ClosePopup, so the controller has to drop it from the list
    // by itself. The pointer b must not be used after the next frame.
    engine::SceneObject::Destroy(&b->GetObject());
    Frames(1);
    EXPECT_EQ(Open(), (std::vector<PopupBase*>{a}));
    engine::SceneObject::Destroy(&a->GetObject());
    Frames(1);
    EXPECT_FALSE(scene.controller->IsPopupOpen());
    EXPECT_FALSE(scene.BlockActive());
    // A destroyed popup must not stay among those kept for reuse, or this request would hand out
    // an object that is gone.
    EXPECT_NE(Get(E_POPUP::UserInfo), nullptr) << "a new one is made from the template";
}

TEST_F(PopupControllerTest, ThePopupCanvasTakesTheNewMainCamera) {
    // The old camera's object is switched off so that the new one, tagged below, is the main
    // camera when the controller looks for it.
    engine::SceneObject::Find("Main Camera")->SetActive(false);
    engine::SceneObject* next = Make("Main Camera");
    next->SetTag("MainCamera");
    auto* camera = next->AddComponent<engine::Camera>();
    scene.controller->InputMainCamera();
    EXPECT_EQ(scene.controller->canvas->WorldCamera(), camera);
}

}  // namespace
}  // namespace popup_test
