// The push service in use.
#include "engine/platform/PushService.h"

#include "engine/core/CurrentService.h"
#include "engine/platform/PushServiceLocal.h"

namespace engine {
namespace {

// Hands CurrentService the installed pointer and two ways to get a local provider, a new object or
// one shared static, and returns its choice; the installed object is never deleted here.
PushService* g_installed = nullptr;

}  // namespace

PushService& PushService::Instance() {
    return CurrentService<PushService>(
        g_installed, [] { return std::make_unique<PushServiceLocal>(); },
        []() -> PushService& {
            static PushServiceLocal local;
            return local;
        });
}

void PushService::SetInstance(PushService* service) {
    g_installed = service;
}

}  // namespace engine
