// The notification service in use.
#include "engine/platform/NotificationService.h"

#include "engine/platform/NotificationServiceLocal.h"

namespace engine {
namespace {

NotificationService* g_installed = nullptr;

}  // namespace

NotificationService& NotificationService::Instance() {
    if (g_installed != nullptr) {
        return *g_installed;
    }
    static NotificationServiceLocal local;
    return local;
}

void NotificationService::SetInstance(NotificationService* service) {
    g_installed = service;
}

}  // namespace engine
