// Scheduling the two local notifications.
#include "game/app/NotificationController.h"

#include "engine/core/Clock.h"
#include "engine/platform/NotificationService.h"
#include "engine/scene/ComponentRegistry.h"

// Replaces the app's pending notifications with one or two new ones. Cancelling first keeps
// repeated calls from piling up reminders.
MB_REGISTER_COMPONENT(NotificationController);

void NotificationController::SendPush() {
    engine::NotificationService& service = engine::NotificationService::Instance();
    service.CancelAll();

    const engine::Ticks now = engine::Clock::Now();
    engine::LocalNotification soon;
    soon.title = title_short;
    soon.text = content_short;
    soon.fireTime = engine::Clock::AddMinutes(now, 1);
    soon.accent = engine::Color{0, 0, 1, 1};
    soon.smallIcon = "bell";
    service.Schedule(soon);

    // The start of today plus 20 hours and 5 minutes, in ticks.
    const engine::Ticks evening = engine::Clock::DateOf(now) + 20 * engine::Clock::TicksPerHour +
                                  5 * engine::Clock::TicksPerMinute;
    // At 20:05 exactly, or later, the evening notification is left out; it is not moved to the
    // next day.
    if (evening > now) {
        engine::LocalNotification specific;
        specific.title = title_specify;
        specific.text = content_specify;
        specific.fireTime = evening;
        specific.accent = engine::Color{1, 0, 0, 1};
        specific.smallIcon = "heart";
        service.Schedule(specific);
    }
}
