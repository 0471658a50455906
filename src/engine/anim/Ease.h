// Easing curves for tweens: progress 0..1 in, eased progress out.
#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutSine, OutBack };

/// The eased progress at `t`, with `t` clamped to 0..1. Every curve gives exactly 0 at 0 and
/// exactly 1 at 1; OutBack overshoots above 1 in between.
[[nodiscard]] float EaseValue(Ease ease, float t);

}  // namespace engine
