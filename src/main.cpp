// The merge-brigade program: the game in a window, or headless runs and tools.
#include "engine/core/Log.h"

int main() {
    engine::Log::Info("Merge Brigade");
    return 0;
}
