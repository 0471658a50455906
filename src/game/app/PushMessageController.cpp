// Push-service registration and the diagnostic text.
#include "game/app/PushMessageController.h"

#include "engine/core/Log.h"
#include "engine/core/Weak.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/StringFormat.h"
#include "game/app/LiveTarget.h"

// Registers for push messages and adds each event to addMessage. Start installs the handlers,
// turns token registration on and then asks for the dependency check. The callbacks hold weak
// handles, so an event that comes after the controller is gone is dropped.
MB_REGISTER_COMPONENT(PushMessageController, [](engine::ComponentFields<PushMessageController>& f) {
    f.Add("log", &PushMessageController::log);
});

void PushMessageController::Start() {
    engine::PushService& service = engine::PushService::Instance();
    const auto self = engine::MakeWeak(this);
    // Set before registration is turned on, so that a token arriving at once finds its handler.
    service.SetHandlers(
        [self](const std::string& token) {
            if (PushMessageController* controller = LiveTarget(self)) {
                controller->OnTokenReceived(token);
            }
        },
        [self](const engine::PushMessage& message) {
            if (PushMessageController* controller = LiveTarget(self)) {
                controller->OnMessageReceived(message);
            }
        });
    service.SetTokenRegistrationOnInitEnabled(true);
    service.CheckDependencies(
        [self](bool available, const engine::PushApp& readyApp, const std::string& problem) {
            PushMessageController* controller = LiveTarget(self);
            if (controller == nullptr) {
                return;
            }
            if (!available) {
                engine::Log::Error("Could not resolve all push service dependencies: " + problem);
                controller->addMessage += "Push service failed to start\n";
                return;
            }
            // Reached only when the service is available; after a failed check `app` stays empty.
            controller->app = readyApp;
            controller->addMessage += "Push service ready\n";
        });
}

void PushMessageController::OnDestroy() {
    // Only the registered instance clears the handlers, so destroying a duplicate leaves them in
    // place.
    if (_instance == this) {
        engine::PushService::Instance().SetHandlers({}, {});
    }
}

// The parameter is unnamed because only the arrival is noted, not the token.
void PushMessageController::OnTokenReceived(const std::string&) {
    addMessage += "Received a registration token\n";
}

void PushMessageController::OnMessageReceived(const engine::PushMessage& message) {
    // The log gets the sender alone; title and body go into addMessage.
    engine::Log::Info("Received a new push message from: " + message.from);
    addMessage += engine::Format("Received a new message from: {0} Title: {1} Message: {2} \n",
                                 {message.from, message.title, message.body});
}
