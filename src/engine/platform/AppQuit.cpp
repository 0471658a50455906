// The quit request flag.
#include "engine/platform/AppQuit.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<bool> g_requested{false};

}  // namespace

void AppQuit::Request() {
    g_requested.store(true);
}

bool AppQuit::Requested() {
    return g_requested.load();
}

void AppQuit::Clear() {
    g_requested.store(false);
}

}  // namespace engine
