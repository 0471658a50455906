// Local device notifications: a reminder a minute from now and one at 8:05 in the evening.
#pragma once

#include <string>

#include "game/data/Singleton.h"

class NotificationController : public Singleton<NotificationController> {
  public:
    const std::string title_short = "short";
    const std::string content_short = "run run run";
    const std::string title_specify = "specify";
    const std::string content_specify = "run run run";

    /// Cancels this app's scheduled notifications, schedules one in a minute (blue, bell) and,
    /// while today's 20:05 is still ahead, one at 20:05 (red, heart).
    void SendPush();
};
