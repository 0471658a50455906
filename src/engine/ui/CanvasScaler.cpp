// The canvas scale factor from the screen size and the reference resolution.
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Turns a screen size in pixels into the number of pixels one canvas unit covers. The setters
// refuse or clamp bad input, but scene files write the same fields directly, so ScaleFactorFor
// checks them again and answers 1 when no usable factor results. The setters here only store a
// value; Canvas reads the factor in Refresh, so a change shows at the canvas's next refresh.
void CanvasScaler::DescribeFields(ComponentFields<CanvasScaler>& fields) {
    fields.Add("uiScaleMode", &CanvasScaler::_uiScaleMode)
        .Add("scaleFactor", &CanvasScaler::_scaleFactor)
        .Add("referenceResolution", &CanvasScaler::_referenceResolution)
        .Add("screenMatchMode", &CanvasScaler::_screenMatchMode)
        .Add("matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight);
}

void CanvasScaler::SetConstantScaleFactor(float factor) {
    // Written as a negated comparison so that NaN, which compares false, is refused too; the old
    // factor stays.
    if (!(factor > 0) || !std::isfinite(factor)) {
        Log::Warning("canvas scaler on '" + GetObject().Path() + "': scale factor " +
                     std::to_string(factor) + " refused (must be positive)");
        return;
    }
    _scaleFactor = factor;
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    if (!(resolution.x > 0) || !(resolution.y > 0) || !std::isfinite(resolution.x) ||
        !std::isfinite(resolution.y)) {
        Log::Warning("canvas scaler on '" + GetObject().Path() + "': reference resolution " +
                     std::to_string(resolution.x) + " x " + std::to_string(resolution.y) +
                     " refused (both must be positive)");
        return;
    }
    _referenceResolution = resolution;
}

void CanvasScaler::SetMatchWidthOrHeight(float weight) {
    // NaN has no place in the ordering that clamp relies on, so it is refused. An infinite weight
    // goes on and is clamped to 0 or 1.
    if (std::isnan(weight)) {
        Log::Warning("canvas scaler on '" + GetObject().Path() + "': match weight is not a number");
        return;
    }
    if (weight < 0 || weight > 1) {
        Log::Warning("canvas scaler on '" + GetObject().Path() + "': match weight " +
                     std::to_string(weight) + " clamped to 0..1");
    }
    _matchWidthOrHeight = std::clamp(weight, 0.0f, 1.0f);
}

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    if (_uiScaleMode == CanvasScaleMode::ConstantPixelSize) {
        return _scaleFactor > 0 && std::isfinite(_scaleFactor) ? _scaleFactor : 1.0f;
    }
    // Values from a file are not checked by the setters; bad ones fall back to 1.
    if (!(screen.x > 0) || !(screen.y > 0) || !(_referenceResolution.x > 0) ||
        !(_referenceResolution.y > 0)) {
        return 1.0f;
    }
    const float ratioX = screen.x / _referenceResolution.x;
    const float ratioY = screen.y / _referenceResolution.y;
    float factor = 1.0f;
    switch (_screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float weight = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
            // Blending logarithms lets opposite ratios cancel: ratios 2 and 0.5 at weight 0.5 give
            // 2 ^ (0.5 - 0.5) = 1, where a plain average would give 1.25.
            factor = std::exp2(std::log2(ratioX) * (1 - weight) + std::log2(ratioY) * weight);
            break;
        }
        case ScreenMatchMode::Expand:
            factor = std::min(ratioX, ratioY);
            break;
        case ScreenMatchMode::Shrink:
            factor = std::max(ratioX, ratioY);
            break;
    }
    // An infinite reference size passes the checks above and can lead to a factor of 0 or NaN.
    // Canvas::Refresh divides by the result, so 1 is returned instead.
    return std::isfinite(factor) && factor > 0 ? factor : 1.0f;
}

MB_REGISTER_COMPONENT(CanvasScaler, &CanvasScaler::DescribeFields);

}  // namespace engine
