// Frame time bookkeeping.
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
Time* g_current = nullptr;
}

void Time::BeginFrame(double realDelta) {
    if (!(realDelta >= 0)) {
        realDelta = 0;
    }
    realDelta = std::min(realDelta, kMaxRealDelta);
    ++_frameCount;
    _unscaledDeltaTime = static_cast<float>(realDelta);
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _realTotal += realDelta;
    _scaledTotal += static_cast<double>(_deltaTime);
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Log::Warning("time scale " + std::to_string(scale) + " refused: it must be 0 or more");
        return;
    }
    _timeScale = scale;
}

Time& Time::Current() {
    if (g_current == nullptr) {
        // Code outside an engine (a tool, a test of a plain class) still gets a clock.
        static Time fallback;
        return fallback;
    }
    return *g_current;
}

void Time::SetCurrent(Time* time) {
    g_current = time;
}

}  // namespace engine
