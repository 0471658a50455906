// The advert service in use.
#include "engine/platform/AdvertService.h"

#include "engine/platform/AdvertServiceLocal.h"

namespace engine {
namespace {

AdvertService* g_installed = nullptr;

}  // namespace

AdvertService& AdvertService::Instance() {
    if (g_installed != nullptr) {
        return *g_installed;
    }
    static AdvertServiceLocal local;
    return local;
}

void AdvertService::SetInstance(AdvertService* service) {
    g_installed = service;
}

}  // namespace engine
