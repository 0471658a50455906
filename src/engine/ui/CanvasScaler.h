// How many screen pixels one canvas unit covers: a constant factor, or a factor that fits a
// reference resolution to the screen.
//
// With ScaleWithScreenSize and MatchWidthOrHeight the factor is
// 2 ^ lerp(log2(screen width / reference width), log2(screen height / reference height), weight):
// weight 0 matches the width (the canvas is always the reference width), 1 the height. Expand
// takes the smaller of the two ratios (the whole reference fits), Shrink the larger.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class ComponentFields;

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
  public:
    static constexpr Vec2 kDefaultReferenceResolution{1080, 1920};

    /// The fields scene files may set: "uiScaleMode", "scaleFactor", "referenceResolution",
    /// "screenMatchMode", "matchWidthOrHeight".
    static void DescribeFields(ComponentFields<CanvasScaler>& fields);

    /// Default ScaleWithScreenSize.
    [[nodiscard]] CanvasScaleMode UiScaleMode() const { return _uiScaleMode; }
    void SetUiScaleMode(CanvasScaleMode mode) { _uiScaleMode = mode; }
    /// The factor of ConstantPixelSize (default 1). Must be positive (else logged).
    [[nodiscard]] float ConstantScaleFactor() const { return _scaleFactor; }
    void SetConstantScaleFactor(float factor);
    /// Canvas units the design is made for (default 1080 x 1920). Both parts must be positive.
    [[nodiscard]] Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 resolution);
    /// Default MatchWidthOrHeight.
    [[nodiscard]] ScreenMatchMode GetScreenMatchMode() const { return _screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { _screenMatchMode = mode; }
    /// 0 matches the width, 1 the height (default 0); kept within 0..1 (clamped, logged).
    [[nodiscard]] float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float weight);

    /// Screen pixels per canvas unit for a screen of `screen` pixels (1 for a bad screen size).
    [[nodiscard]] float ScaleFactorFor(Vec2 screen) const;

  private:
    CanvasScaleMode _uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float _scaleFactor = 1;
    Vec2 _referenceResolution = kDefaultReferenceResolution;
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0;
};

}  // namespace engine
