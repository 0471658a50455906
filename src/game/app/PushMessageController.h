// Registers with the platform's push-messaging service and keeps a running diagnostic text of
// what happened (the registration token's value is never written anywhere).
#pragma once

#include <optional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/PushService.h"
#include "engine/ui/Text.h"
#include "game/data/Singleton.h"

class PushMessageController : public Singleton<PushMessageController> {
  public:
    /// The scene's diagnostic text widget; set in the scene, not written.
    engine::Text* log = nullptr;
    std::string addMessage;
    /// The service's application handle once its prerequisites are met.
    std::optional<engine::PushApp> app;

    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const engine::PushMessage& message);

  protected:
    void Start() override;
    void OnDestroy() override;
};
