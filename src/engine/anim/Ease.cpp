// The easing curves.
#include "engine/anim/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

// Settles both ends and NaN before the switch, so rounding in a formula cannot shift where a curve
// starts or ends.
float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) {  // also NaN
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
        case Ease::OutBack: {
            constexpr float kOvershoot = 1.70158f;
            const float u = t - 1.0f;
            // At t = 0.5, u is -0.5 and the result about 1.088, already past the target.
            return 1.0f + u * u * ((kOvershoot + 1.0f) * u + kOvershoot);
        }
    }
    // Reached only by a value that matches no enumerator, which then eases linearly.
    return t;
}

}  // namespace engine
