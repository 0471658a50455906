// The local notification scheduler: keeps the notifications while the app runs and shows each
// at its time, on the desktop through "notify-send" or "gdbus" when there is one, otherwise as a
// log line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/NotificationService.h"
#include "engine/platform/ServiceFrameHook.h"

namespace engine {

// Design: a frame step, armed while something is scheduled, compares each notification's time
// with Clock::Now() and shows the due ones earliest first. Unlike a phone's scheduler it does not
// outlive the app: what is still pending when the app ends is not shown.
class NotificationServiceLocal : public NotificationService {
  public:
    using Presenter = std::function<void(const LocalNotification&)>;

    NotificationServiceLocal();

    void CancelAll() override;
    int Schedule(LocalNotification notification) override;
    [[nodiscard]] std::vector<LocalNotification> Scheduled() const override { return _scheduled; }

    /// Replaces how a due notification is shown (tests record them); empty restores the default.
    void SetPresenter(Presenter presenter) { _presenter = std::move(presenter); }
    /// The default: on a desktop session "notify-send", else the notification server called
    /// through "gdbus", else a log line. The icon and the accent colour go along as the
    /// freedesktop icon name and the frame-colour hint; servers that do not draw them ignore them.
    static void PresentOnDesktop(const LocalNotification& notification);
    /// The argument vectors of the two desktop tools for `notification` (never a shell line).
    [[nodiscard]] static std::vector<std::string> NotifySendArguments(
        const LocalNotification& notification);
    [[nodiscard]] static std::vector<std::string> GdbusArguments(
        const LocalNotification& notification);
    /// "#RRGGBB" of a colour (alpha dropped).
    [[nodiscard]] static std::string HexColor(const Color& color);

  private:
    bool Step();

    ServiceFrameHook _hook;
    std::vector<LocalNotification> _scheduled;
    Presenter _presenter;
    int _nextId = 1;
};

}  // namespace engine
