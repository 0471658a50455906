// The local notification scheduler: keeps the notifications while the app runs and shows each
// at its time, on the desktop through "notify-send" when there is one, otherwise as a log line.
#pragma once

#include <functional>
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
    /// The default: "notify-send" when a desktop session and the tool are there, else a log line.
    static void PresentOnDesktop(const LocalNotification& notification);

  private:
    bool Step();

    ServiceFrameHook _hook;
    std::vector<LocalNotification> _scheduled;
    Presenter _presenter;
    int _nextId = 1;
};

}  // namespace engine
