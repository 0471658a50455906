// The platform's local-notification scheduler as the game sees it. The game reaches the one in
// use through NotificationService::Instance().
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/TimeSpan.h"

namespace engine {

/// One notification to show at a local time.
struct LocalNotification {
    std::string title;
    std::string text;
    /// When to show it, in local ticks (engine::Clock).
    Ticks fireTime = 0;
    Color accent = Color::White();
    /// Name of the small icon ("bell", "heart").
    std::string smallIcon;
    /// Given by Schedule.
    int id = 0;
};

class NotificationService {
  public:
    NotificationService() = default;
    virtual ~NotificationService() = default;
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    /// Cancels every notification this app has scheduled and not yet shown.
    virtual void CancelAll() = 0;
    /// Schedules `notification`; returns its id (above 0).
    virtual int Schedule(LocalNotification notification) = 0;
    /// The notifications scheduled and not yet shown, earliest first.
    [[nodiscard]] virtual std::vector<LocalNotification> Scheduled() const = 0;

    /// The service in use: the installed one, else the current engine's (given to it, or its
    /// own built-in local provider made on first use); a process-wide one when no engine runs.
    [[nodiscard]] static NotificationService& Instance();
    /// Installs `service` for every engine of the process (not owned; it must outlive its
    /// installation); nullptr uninstalls.
    static void SetInstance(NotificationService* service);
};

}  // namespace engine
