// PushMessageController over the local push provider: ready or not, the token noted but never
// written, and messages appended as the diagnostic line.
#include <memory>

#include "game/app/PushMessageController.h"

#include "engine/core/Log.h"
#include "engine/platform/PushServiceLocal.h"
#include "support/EngineTest.h"

namespace {

using engine::ScopedLogCapture;

// The tests create the controller themselves instead of holding it as a member, so they can change
// the service or begin capturing the log before the controller's start-up runs.
class PushMessageControllerTest : public engine::test::EngineTest {
  protected:
    PushMessageController* MakeController() {
        return Make("PushMessage")->AddComponent<PushMessageController>();
    }

    // Registered while the fixture is built, so it is in place before any test calls
    // MakeController.
    engine::PushServiceLocal& push{
        engine->Services().Give<engine::PushService>(std::make_unique<engine::PushServiceLocal>())};
};

TEST_F(PushMessageControllerTest, WhenReadyTheAppIsKeptAndTheTokenNotedButNeverWritten) {
    ScopedLogCapture log;
    PushMessageController* controller = MakeController();
    // Adding the component appends nothing by itself. The start-up lines arrive during the frames
    // that follow, and four frames are enough for them here.
    EXPECT_TRUE(controller->addMessage.empty());
    Frames(4);
    ASSERT_TRUE(controller->app);
    EXPECT_EQ(controller->app->name, engine::PushServiceLocal::kAppName);
    // This must hold before the searches below mean anything: an empty token would be found at
    // position 0 of any text, and they would fail for the wrong reason.
    ASSERT_FALSE(push.Token().empty()) << "token registration was not enabled";
    EXPECT_EQ(controller->addMessage, "Push service ready\nReceived a registration token\n");
    EXPECT_EQ(controller->addMessage.find(push.Token()), std::string::npos);
    EXPECT_FALSE(log.Contains(push.Token()));
}

TEST_F(PushMessageControllerTest, WithoutItsPrerequisitesAnErrorIsLogged) {
    // Set before the controller exists, so that its start-up already finds the prerequisites
    // missing.
    push.SetDependenciesAvailable(false);
    ScopedLogCapture log;
    PushMessageController* controller = MakeController();
    Frames(4);
    EXPECT_FALSE(controller->app);
    EXPECT_EQ(controller->addMessage, "Push service failed to start\n");
    // Fatal on purpose, because calling back() on an empty list in the next line would be
    // undefined behaviour.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, engine::LogLevel::Error);
    EXPECT_TRUE(push.Token().empty());
}

TEST_F(PushMessageControllerTest, AMessageIsAppendedAsItsLine) {
    PushMessageController* controller = MakeController();
    Frames(4);
    // Drops the start-up lines, so the comparison below can cover the whole string, including the
    // space before the line break.
    controller->addMessage.clear();
    push.Deliver({"sender-1", "Fuel is full", "Come back and play"});
    Frames(1);
    EXPECT_EQ(controller->addMessage,
              "Received a new message from: sender-1 Title: Fuel is full Message: Come back and "
              "play \n");
}

TEST_F(PushMessageControllerTest, AControllerThatWentAwayGetsNothingAndTheNextOneGetsItsOwn) {
    PushMessageController* first = MakeController();
    // Only one frame passes, not the four that the other tests allow for start-up, so the
    // controller may be destroyed with start-up work still pending.
    Frames(1);
    engine::SceneObject::Destroy(&first->GetObject());
    push.Deliver({"sender-1", "t", "b"});
    Frames(4);  // nothing may touch the freed controller (the sanitizer would say so)

    PushMessageController* second = MakeController();
    Frames(4);
    // Once the start-up lines are cleared, the exact match shows that the second controller
    // receives this message once and nothing besides it.
    second->addMessage.clear();
    push.Deliver({"sender-2", "t", "b"});
    Frames(1);
    EXPECT_EQ(second->addMessage, "Received a new message from: sender-2 Title: t Message: b \n");
}

}  // namespace
