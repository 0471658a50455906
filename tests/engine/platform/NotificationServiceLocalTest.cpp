// The local notification scheduler: order, showing when the clock reaches each, cancelling.
#include "engine/platform/NotificationServiceLocal.h"

#include <vector>

#include "engine/core/FakeClock.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class NotificationServiceLocalTest : public test::EngineTest {
  protected:
    // The presenter records titles in the order they are shown. It captures this, but is called
    // while frames run, when the members declared after the service exist too.
    NotificationServiceLocalTest() {
        notifications.SetPresenter(
            [this](const LocalNotification& notification) { shown.push_back(notification.title); });
    }

    // Schedules a notification for the given minutes after kStart and returns the identifier it
    // was given.
    int At(const char* title, int minutesFromStart) {
        LocalNotification notification;
        notification.title = title;
        notification.fireTime = Clock::AddMinutes(kStart, minutesFromStart);
        return notifications.Schedule(notification);
    }

    static constexpr Ticks kStart = 638'000'000'000'000'000;
    // Declared before the service, so the fake clock is in place for the service's whole life.
    FakeClock clock{kStart};
    NotificationServiceLocal notifications;
    std::vector<std::string> shown;
};

TEST_F(NotificationServiceLocalTest, EachIsShownWhenItsTimeComesEarliestFirst) {
    // The later one is scheduled first, so the order checked below must come from the fire times
    // and not from the order of the calls.
    const int late = At("late", 10);
    const int early = At("early", 1);
    EXPECT_NE(late, early);
    const auto scheduled = notifications.Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].title, "early");

    // Frames do not move the fake clock, so however many run, nothing becomes due until Set is
    // called.
    Frames(5);
    EXPECT_TRUE(shown.empty());
    // Exactly the fire time of "early": a notification is due when the clock reaches its time, not
    // first when it has passed it.
    clock.Set(Clock::AddMinutes(kStart, 1));
    Frames(1);
    EXPECT_EQ(shown, std::vector<std::string>{"early"});
    // Twenty minutes past the fire time of "late": one that is overdue is still shown, and "early"
    // is not shown a second time.
    clock.Set(Clock::AddMinutes(kStart, 30));
    Frames(1);
    EXPECT_EQ(shown, (std::vector<std::string>{"early", "late"}));
    EXPECT_TRUE(notifications.Scheduled().empty());
}

TEST_F(NotificationServiceLocalTest, CancelAllDropsWhatIsPending) {
    At("one", 1);
    At("two", 2);
    notifications.CancelAll();
    // Past both fire times, so either one would have been shown had it still been pending.
    clock.Set(Clock::AddMinutes(kStart, 5));
    Frames(2);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(notifications.Scheduled().empty());
}

// The desktop gets the title and text as they are, the icon by its freedesktop name and the
// accent colour as the frame-colour hint; quotes in a text cannot break the gdbus argument.
TEST(NotificationDesktopTest, ColourAndIconTravelToBothTools) {
    LocalNotification notification;
    notification.title = "It's ready";
    notification.text = "run \\ run";
    notification.accent = Color{1, 0, 0, 1};
    notification.smallIcon = "heart";
    // Each value is an argument of its own, so quotes and backslashes need no escaping here. The
    // "--" ends the options, so a title that starts with a dash is still read as a title.
    EXPECT_EQ(NotificationServiceLocal::NotifySendArguments(notification),
              (std::vector<std::string>{"notify-send", "--app-name=Merge Brigade",
                                        "--icon=emblem-favorite", "--hint=string:frcolor:#FF0000",
                                        "--", "It's ready", "run \\ run"}));

    const auto gdbus = NotificationServiceLocal::GdbusArguments(notification);
    ASSERT_EQ(gdbus.size(), 14u);
    EXPECT_EQ(gdbus[0], "gdbus");
    EXPECT_EQ(gdbus[5], "--method=org.freedesktop.Notifications.Notify");
    EXPECT_EQ(gdbus[8], "'emblem-favorite'");
    EXPECT_EQ(gdbus[9], "'It\\'s ready'");
    EXPECT_EQ(gdbus[10], "'run \\\\ run'");
    EXPECT_EQ(gdbus[12], "{'frcolor': <'#FF0000'>}");

    notification.accent = Color{0, 0, 1, 1};
    notification.smallIcon = "bell";
    EXPECT_EQ(NotificationServiceLocal::NotifySendArguments(notification)[2],
              "--icon=appointment-soon");
    // Channels are scaled to 255 and rounded: 0.5 gives 127.5, which becomes 128 or hexadecimal
    // 80. The alpha of 0.2 is left out of the text.
    EXPECT_EQ(NotificationServiceLocal::HexColor(Color{0, 0.5f, 1, 0.2f}), "#0080FF");
}

}  // namespace
}  // namespace engine
