// Keeping, ordering and showing local notifications.
#include "engine/platform/NotificationServiceLocal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/ServiceProcess.h"

namespace engine {

// The callback holds this object's address, which stays valid because the base class forbids
// copying. Step's result tells the hook whether there is still something to wait for.
NotificationServiceLocal::NotificationServiceLocal() : _hook([this] { return Step(); }) {}

void NotificationServiceLocal::CancelAll() {
    // The hook is left as it is: the next Step finds the list empty and returns false. The id
    // counter is not reset either, so cancelled ids are not handed out again.
    _scheduled.clear();
}

int NotificationServiceLocal::Schedule(LocalNotification notification) {
    notification.id = _nextId++;
    // Step looks only at the front, so the list must stay sorted by time. upper_bound finds the
    // first strictly later entry, so equal times keep their scheduling order: a new 20 put into
    // 10, 20, 20, 30 lands just before the 30.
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

namespace {

constexpr const char* kAppName = "Merge Brigade";
// How long the desktop shows a notification, in milliseconds (-1: the server decides).
constexpr const char* kTimeoutMs = "-1";

// Desktop themes know icons by standard names ("appointment-soon", ...): the game's small icons
// map to those; other names go to the desktop as they are.
std::string DesktopIcon(const std::string& smallIcon) {
    if (smallIcon == "bell") {
        return "appointment-soon";
    }
    if (smallIcon == "heart") {
        return "emblem-favorite";
    }
    return smallIcon;
}

// A GVariant text string: quoted, with quotes and backslashes escaped.
std::string VariantString(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // Going byte by byte is fine for UTF-8, whose multi-byte characters never contain these
        // two ASCII values. For example, it's becomes 'it\'s'.
        if (c == '\\' || c == '\'') {
            quoted.push_back('\\');
        }
        quoted.push_back(c);
    }
    return quoted + "'";
}

}  // namespace

std::string NotificationServiceLocal::HexColor(const Color& color) {
    const auto channel = [](float value) {
        // Clamping holds a channel to two hex digits, which the 8-byte buffer below relies on (#,
        // six digits, terminator). 0.5 gives 127.5, rounded to 128 and printed as 80.
        return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(color.r), channel(color.g),
                  channel(color.b));
    return text;
}

std::vector<std::string> NotificationServiceLocal::NotifySendArguments(
    const LocalNotification& notification) {
    std::vector<std::string> arguments = {"notify-send", std::string("--app-name=") + kAppName};
    if (!notification.smallIcon.empty()) {
        arguments.push_back("--icon=" + DesktopIcon(notification.smallIcon));
    }
    // The accent colour as the frame colour hint, which servers that draw one (dunst) honour
    // and the others ignore.
    arguments.push_back("--hint=string:frcolor:" + HexColor(notification.accent));
    // Ends the options, so a title such as "-50% today" is taken as text.
    arguments.push_back("--");
    arguments.push_back(notification.title);
    arguments.push_back(notification.text);
    return arguments;
}

std::vector<std::string> NotificationServiceLocal::GdbusArguments(
    const LocalNotification& notification) {
    const std::string icon =
        notification.smallIcon.empty() ? std::string() : DesktopIcon(notification.smallIcon);
    // Notify takes its values by position: app name, id to replace (0 for none), icon, title,
    // text, actions, hints, timeout. The empty action list needs its "@as" type because no element
    // shows it.
    return {"gdbus",
            "call",
            "--session",
            "--dest=org.freedesktop.Notifications",
            "--object-path=/org/freedesktop/Notifications",
            "--method=org.freedesktop.Notifications.Notify",
            VariantString(kAppName),
            "uint32 0",
            VariantString(icon),
            VariantString(notification.title),
            VariantString(notification.text),
            "@as []",
            "{'frcolor': <" + VariantString(HexColor(notification.accent)) + ">}",
            std::string("int32 ") + kTimeoutMs};
}

void NotificationServiceLocal::PresentOnDesktop(const LocalNotification& notification) {
    const bool desktop =
        std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (desktop && ServiceProcess::OnPath("notify-send") &&
        ServiceProcess::Start(NotifySendArguments(notification))) {
        return;
    }
    if (desktop && ServiceProcess::OnPath("gdbus") &&
        ServiceProcess::Start(GdbusArguments(notification))) {
        return;
    }
    Log::Info("Notification: " + notification.title + ": " + notification.text);
}

bool NotificationServiceLocal::Step() {
    const Ticks now = Clock::Now();
    std::vector<LocalNotification> due;
    // Due entries leave the list before any is shown, so a presenter may call Schedule or
    // CancelAll without upsetting the loop below. With times 5, 10 and 15 at now = 10, the first
    // two are taken.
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
    // Checked after presenting, so a notification that a presenter has just scheduled counts too.
    return !_scheduled.empty();
}

}  // namespace engine
