// The leaderboard service in use.
#include "engine/platform/LeaderboardService.h"

#include "engine/platform/LeaderboardServiceLocal.h"

namespace engine {
namespace {

LeaderboardService* g_installed = nullptr;

}  // namespace

LeaderboardService& LeaderboardService::Instance() {
    if (g_installed != nullptr) {
        return *g_installed;
    }
    static LeaderboardServiceLocal local;
    return local;
}

void LeaderboardService::SetInstance(LeaderboardService* service) {
    g_installed = service;
}

}  // namespace engine
