// The platform's push-messaging service as the game sees it: a registration token and the
// messages that arrive. The game reaches the one in use through PushService::Instance().
#pragma once

#include <functional>
#include <string>

namespace engine {

/// One message from the push service.
struct PushMessage {
    std::string from;
    std::string title;
    std::string body;
};

/// The service's application handle, once its prerequisites are met.
struct PushApp {
    std::string name;
};

class PushService {
  public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;
    /// `available` false: `problem` says why; `app` is empty.
    using CheckDone =
        std::function<void(bool available, const PushApp& app, const std::string& problem)>;

    PushService() = default;
    virtual ~PushService() = default;
    PushService(const PushService&) = delete;
    PushService& operator=(const PushService&) = delete;

    /// Replaces both handlers (an empty one drops its events). They run on the main thread.
    virtual void SetHandlers(TokenHandler onToken, MessageHandler onMessage) = 0;
    /// Whether the service fetches a registration token as soon as it is ready.
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    /// Checks the service's prerequisites; `done` runs once, later, on the main thread.
    virtual void CheckDependencies(CheckDone done) = 0;

    /// The service in use: the installed one, else the current engine's (given to it, or its
    /// own built-in local provider made on first use); a process-wide one when no engine runs.
    [[nodiscard]] static PushService& Instance();
    /// Installs `service` for every engine of the process (not owned; it must outlive its
    /// installation); nullptr uninstalls.
    static void SetInstance(PushService* service);
};

}  // namespace engine
