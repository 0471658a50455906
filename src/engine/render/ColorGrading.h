// Colour grading of the finished picture (contrast, saturation, colour filter), applied as one
// full-screen pass that reads the offscreen picture and writes the final one.
//
// The grading works the way common post-processing does: contrast scales each channel away
// from mid grey in logarithmic light (factor 1 + contrast / 100), the colour
// filter multiplies in linear light, and saturation blends each gamma-space colour with its
// luminance (factor 1 + saturation / 100; -100 is grey). Gamma is taken as 2.2.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/GlShader.h"

namespace engine {

class Camera;

/// The grading values, each -100..100 (0 changes nothing), and a filter colour (white changes
/// nothing).
struct ColorGradingSettings {
    float contrast = 0;
    float saturation = 0;
    Color colorFilter = Color::White();

    /// The settings of `camera`; neutral settings for a null camera.
    [[nodiscard]] static ColorGradingSettings FromCamera(const Camera* camera);
    /// True when grading would leave every pixel as it is, so the pass can be skipped.
    [[nodiscard]] bool IsNeutral() const;
};

class ColorGrading {
  public:
    /// Needs a current GL context, here and in the destructor. Valid() is false (logged) when
    /// the shader does not build.
    ColorGrading();
    ~ColorGrading();
    ColorGrading(const ColorGrading&) = delete;
    ColorGrading& operator=(const ColorGrading&) = delete;

    [[nodiscard]] bool Valid() const { return _shader.Valid(); }
    /// Draws the GL texture `source` over the whole bound framebuffer, graded by `settings`.
    /// Counts as one draw call.
    void Apply(unsigned source, const ColorGradingSettings& settings);

  private:
    GlShader _shader;
    int _source = -1;
    int _contrast = -1;
    int _saturation = -1;
    int _filter = -1;
    unsigned _vertexBuffer = 0;
};

}  // namespace engine
