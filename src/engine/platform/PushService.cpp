// The push service in use.
#include "engine/platform/PushService.h"

#include "engine/platform/PushServiceLocal.h"

namespace engine {
namespace {

PushService* g_installed = nullptr;

}  // namespace

PushService& PushService::Instance() {
    if (g_installed != nullptr) {
        return *g_installed;
    }
    static PushServiceLocal local;
    return local;
}

void PushService::SetInstance(PushService* service) {
    g_installed = service;
}

}  // namespace engine
