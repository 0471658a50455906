// The advert service in use.
#include "engine/platform/AdvertService.h"

#include "engine/core/CurrentService.h"
#include "engine/platform/AdvertServiceLocal.h"

namespace engine {
namespace {

// Keeps the installed service, which it does not own, and hands it to CurrentService along with
// two sources of a local one: a factory and a static object made on first use.
AdvertService* g_installed = nullptr;

}  // namespace

AdvertService& AdvertService::Instance() {
    return CurrentService<AdvertService>(
        g_installed, [] { return std::make_unique<AdvertServiceLocal>(); },
        []() -> AdvertService& {
            static AdvertServiceLocal local;
            return local;
        });
}

void AdvertService::SetInstance(AdvertService* service) {
    g_installed = service;
}

}  // namespace engine
