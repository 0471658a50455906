// SendPush: the one-minute reminder always, the 20:05 one only while 20:05 is still ahead, and
// nothing scheduled earlier left behind.
#include <memory>

#include "game/app/NotificationController.h"

#include "engine/core/Clock.h"
#include "engine/core/FakeClock.h"
#include "engine/platform/NotificationServiceLocal.h"
#include "support/EngineTest.h"

namespace {

using engine::Clock;

// Each test sets up its own FakeClock on the stack, so SendPush sees exactly the moment that test
// chooses. The notification service and the controller are ready before the test body runs.
class NotificationControllerTest : public engine::test::EngineTest {
  protected:
    // Members are initialised in declaration order, so the local service is registered before the
    // controller below is created. The engine takes ownership through the unique_ptr and the
    // fixture keeps only a reference.
    engine::NotificationServiceLocal& notifications{
        engine->Services().Give<engine::NotificationService>(
            std::make_unique<engine::NotificationServiceLocal>())};
    NotificationController* controller =
        Make("Notifications")->AddComponent<NotificationController>();
};

TEST_F(NotificationControllerTest, BeforeTheEveningBothAreScheduled) {
    const engine::Ticks now = Clock::FromDate(2024, 3, 9, 19, 30, 15);
    engine::FakeClock clock(now);
    // The leftover would fire at 21:30:15, after both new notifications. If SendPush did not drop
    // it, the list would hold three entries and the size check would fail.
    engine::LocalNotification old;
    old.title = "left over";
    old.fireTime = Clock::AddHours(now, 2);
    notifications.Schedule(old);

    controller->SendPush();

    const auto scheduled = notifications.Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].title, "short");
    EXPECT_EQ(scheduled[0].text, "run run run");
    EXPECT_EQ(scheduled[0].fireTime, Clock::AddMinutes(now, 1));
    EXPECT_EQ(scheduled[0].accent, (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(scheduled[0].smallIcon, "bell");
    EXPECT_EQ(scheduled[1].title, "specify");
    EXPECT_EQ(scheduled[1].text, "run run run");
    // With the clock at 19:30:15 this is 34 minutes 45 seconds ahead, on the same date and with
    // the seconds at zero.
    EXPECT_EQ(scheduled[1].fireTime, Clock::FromDate(2024, 3, 9, 20, 5, 0));
    EXPECT_EQ(scheduled[1].accent, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(scheduled[1].smallIcon, "heart");
}

TEST_F(NotificationControllerTest, AtOrAfterTheEveningOnlyTheReminderIsScheduled) {
    // Exactly 20:05:00 already counts as too late, so the comparison is strict. At 23:59:59 the
    // reminder crosses midnight to 00:00:59. The first round's reminder must also be gone in the
    // second round for the size to be 1.
    for (const engine::Ticks now :
         {Clock::FromDate(2024, 3, 9, 20, 5, 0), Clock::FromDate(2024, 3, 9, 23, 59, 59)}) {
        engine::FakeClock clock(now);
        controller->SendPush();
        const auto scheduled = notifications.Scheduled();
        ASSERT_EQ(scheduled.size(), 1u);
        EXPECT_EQ(scheduled[0].title, "short");
        EXPECT_EQ(scheduled[0].fireTime, Clock::AddMinutes(now, 1));
    }
}

TEST_F(NotificationControllerTest, TheReminderIsShownAMinuteLater) {
    const engine::Ticks now = Clock::FromDate(2024, 3, 9, 21, 0, 0);
    engine::FakeClock clock(now);
    std::vector<std::string> shown;
    notifications.SetPresenter([&](const engine::LocalNotification& notification) {
        shown.push_back(notification.title);
    });
    controller->SendPush();
    // Running frames does not move the fake clock, so the reminder stays pending until the clock
    // is set to its fire time. One further frame then delivers it.
    Frames(3);
    EXPECT_TRUE(shown.empty());
    clock.Set(Clock::AddMinutes(now, 1));
    Frames(1);
    EXPECT_EQ(shown, std::vector<std::string>{"short"});
}

}  // namespace
