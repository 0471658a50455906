// Keeping, ordering and showing local notifications.
#include "engine/platform/NotificationServiceLocal.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/ServiceProcess.h"

namespace engine {

NotificationServiceLocal::NotificationServiceLocal() : _hook([this] { return Step(); }) {}

void NotificationServiceLocal::CancelAll() {
    _scheduled.clear();
}

int NotificationServiceLocal::Schedule(LocalNotification notification) {
    notification.id = _nextId++;
    const auto later = std::upper_bound(
        _scheduled.begin(), _scheduled.end(), notification.fireTime,
        [](Ticks time, const LocalNotification& other) { return time < other.fireTime; });
    const int id = notification.id;
    _scheduled.insert(later, std::move(notification));
    if (!_hook.Arm()) {
        Log::Warning(
            "NotificationServiceLocal: no frame loop runs; the notification is kept but "
            "shown only once one does");
    }
    return id;
}

void NotificationServiceLocal::PresentOnDesktop(const LocalNotification& notification) {
    const bool desktop =
        std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (desktop && ServiceProcess::OnPath("notify-send") &&
        ServiceProcess::Start(
            {"notify-send", "--app-name=Merge Brigade", notification.title, notification.text})) {
        return;
    }
    Log::Info("Notification: " + notification.title + ": " + notification.text);
}

bool NotificationServiceLocal::Step() {
    const Ticks now = Clock::Now();
    std::vector<LocalNotification> due;
    while (!_scheduled.empty() && _scheduled.front().fireTime <= now) {
        due.push_back(std::move(_scheduled.front()));
        _scheduled.erase(_scheduled.begin());
    }
    for (const LocalNotification& notification : due) {
        if (_presenter) {
            _presenter(notification);
        } else {
            PresentOnDesktop(notification);
        }
    }
    return !_scheduled.empty();
}

}  // namespace engine
