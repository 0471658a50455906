// The display requests' checks.
#include "engine/platform/DisplayRequests.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

// Guards the shared frame rate: a value below 1 leaves the earlier rate in force, so the stored
// rate stays positive.
void DisplayRequests::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond < 1) {
        Log::Warning("display: a frame rate of " + std::to_string(framesPerSecond) +
                     " per second is refused");
        return;
    }
    _frameRate = framesPerSecond;
}

}  // namespace engine
