// The notification service in use.
#include "engine/platform/NotificationService.h"

#include "engine/core/CurrentService.h"
#include "engine/platform/NotificationServiceLocal.h"

namespace engine {
namespace {

NotificationService* g_installed = nullptr;

}  // namespace

NotificationService& NotificationService::Instance() {
    return CurrentService<NotificationService>(
        g_installed, [] { return std::make_unique<NotificationServiceLocal>(); },
        []() -> NotificationService& {
            // Built by the first call that gets here and kept for later ones, so pending
            // notifications and the id counter carry over between calls made while no service is
            // installed and no engine runs.
            static NotificationServiceLocal local;
            return local;
        });
}

void NotificationService::SetInstance(NotificationService* service) {
    g_installed = service;
}

}  // namespace engine
