// The local push provider: no server; its prerequisites can be made to fail, it hands out a
// random registration token, and messages are delivered to it by tools and tests.
#pragma once

#include <string>

#include "engine/platform/PushService.h"
#include "engine/platform/ServiceFrameHook.h"

namespace engine {

class PushServiceLocal : public PushService {
  public:
    /// Name of the application handle it reports.
    static constexpr const char* kAppName = "[DEFAULT]";

    void SetHandlers(TokenHandler onToken, MessageHandler onMessage) override;
    void SetTokenRegistrationOnInitEnabled(bool enabled) override { _registerOnInit = enabled; }
    /// Reports in the next frame; when available and token registration is on, the token
    /// follows in the frame after.
    void CheckDependencies(CheckDone done) override;

    /// Makes the prerequisite check fail (false) or pass (true, the default).
    void SetDependenciesAvailable(bool available) { _available = available; }
    /// Delivers `message` to the message handler in the next frame.
    void Deliver(PushMessage message);
    /// The token handed out, empty until then (tests compare logs against it).
    [[nodiscard]] const std::string& Token() const { return _token; }

  private:
    ServiceFrameHook _hook;
    TokenHandler _onToken;
    MessageHandler _onMessage;
    std::string _token;
    bool _registerOnInit = false;
    bool _available = true;
};

}  // namespace engine
