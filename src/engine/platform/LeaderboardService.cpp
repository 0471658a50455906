// The leaderboard service in use.
#include "engine/platform/LeaderboardService.h"

#include "engine/core/CurrentService.h"
#include "engine/platform/LeaderboardServiceLocal.h"

namespace engine {
namespace {

// Chooses the leaderboard service by handing CurrentService the installed pointer and two ways to
// get a local one: a fresh object, or one shared static.
LeaderboardService* g_installed = nullptr;

}  // namespace

LeaderboardService& LeaderboardService::Instance() {
    return CurrentService<LeaderboardService>(
        g_installed, [] { return std::make_unique<LeaderboardServiceLocal>(); },
        []() -> LeaderboardService& {
            // Built on the first call that needs it, then reused.
            static LeaderboardServiceLocal local;
            return local;
        });
}

void LeaderboardService::SetInstance(LeaderboardService* service) {
    g_installed = service;
}

}  // namespace engine
