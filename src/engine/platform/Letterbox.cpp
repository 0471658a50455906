// Fitting the design's aspect into the drawable area.
#include "engine/platform/Letterbox.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace engine {

Viewport Letterbox::Fit(int width, int height, DisplaySize design) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    if (design.width <= 0 || design.height <= 0) {
        design = DisplayFit::kDesign;
    }
    // 64-bit products: a drawable of some thousands of pixels times the design size overflows
    // nothing, but a careless caller's huge size must not either.
    const auto w = static_cast<std::int64_t>(width);
    const auto h = static_cast<std::int64_t>(height);
    const auto dw = static_cast<std::int64_t>(design.width);
    const auto dh = static_cast<std::int64_t>(design.height);
    // The design's width at the drawable's height, rounded to the nearest pixel.
    const std::int64_t fitWidth = (h * dw * 2 + dh) / (dh * 2);
    if (std::llabs(fitWidth - w) <= 1) {
        return {0, 0, width, height};
    }
    if (fitWidth < w) {  // wider than the design: bars left and right
        const auto inner = static_cast<int>(fitWidth);
        return {(width - inner) / 2, 0, inner, height};
    }
    const std::int64_t fitHeight = (w * dh * 2 + dw) / (dw * 2);
    const auto inner = static_cast<int>(fitHeight);
    return {0, (height - inner) / 2, width, inner};
}

}  // namespace engine
