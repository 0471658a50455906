// The grading shader and its full-screen pass.
#include "engine/render/ColorGrading.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Camera.h"

namespace engine {
namespace {

// Grades a picture by drawing one rectangle over the whole framebuffer with a shader that samples
// the source texture. The constructor looks up the uniforms and uploads the corners once; Apply
// turns the settings into shader factors, sets the state it needs and draws. When the shader did
// not build, no buffer exists and Apply does nothing.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
varying vec2 v_uv;
void main() {
    v_uv = a_position * 0.5 + 0.5;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// Mid grey 0.5 in gamma space is 0.5^2.2 in linear light. Contrast is a power around mid grey
// (a straight line in logarithmic light, as film-style grading does): dark colours darken but
// never all become black, which a straight line in linear light did from gamma 0.37 down at
// full contrast.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_source;
uniform float u_contrast;
uniform float u_saturation;
uniform vec3 u_filter;
varying vec2 v_uv;
void main() {
    vec4 colour = texture2D(u_source, v_uv);
    vec3 linear = pow(colour.rgb, vec3(2.2));
    const float midGrey = 0.2176376;
    linear = midGrey * pow(max(linear, vec3(1e-6)) / midGrey, vec3(u_contrast));
    linear *= u_filter;
    vec3 gamma = pow(linear, vec3(1.0 / 2.2));
    float luma = dot(gamma, vec3(0.2126729, 0.7151522, 0.0721750));
    gamma = luma + (gamma - luma) * u_saturation;
    gl_FragColor = vec4(clamp(gamma, 0.0, 1.0), colour.a);
}
)";

// The clamp comes first because a negative base with a fractional exponent gives NaN. 0.5 becomes
// about 0.218, the shader's mid grey.
float Linear(float gamma) {
    return std::pow(std::max(gamma, 0.0f), 2.2f);
}

}  // namespace

ColorGradingSettings ColorGradingSettings::FromCamera(const Camera* camera) {
    if (camera == nullptr) {
        return {};
    }
    // Filled by position: contrast and saturation are both floats, so swapping them would still
    // compile.
    return {camera->Contrast(), camera->Saturation(), camera->ColorFilter()};
}

// Alpha is left out because the shader's filter uses only red, green and blue.
bool ColorGradingSettings::IsNeutral() const {
    return contrast == 0 && saturation == 0 && colorFilter.r == 1 && colorFilter.g == 1 &&
           colorFilter.b == 1;
}

ColorGrading::ColorGrading()
    : _shader("colour grading", kVertexShader, kFragmentShader, {"a_position"}) {
    if (!_shader.Valid()) {
        return;
    }
    _source = _shader.Uniform("u_source");
    _contrast = _shader.Uniform("u_contrast");
    _saturation = _shader.Uniform("u_saturation");
    _filter = _shader.Uniform("u_filter");
    // Triangle strip order: bottom-left, bottom-right, top-left, top-right. The vertex shader maps
    // -1..1 to texture coordinates 0..1.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

ColorGrading::~ColorGrading() {
    if (_vertexBuffer != 0) {
        glDeleteBuffers(1, &_vertexBuffer);
    }
}

void ColorGrading::Apply(unsigned source, const ColorGradingSettings& settings) {
    if (!Valid()) {
        return;
    }
    // Maps -100, 0, 50 and 100 to 0, 1, 1.5 and 2. NaN is replaced first, since std::clamp would
    // let it through.
    const auto factor = [](float value) {
        return 1.0f + std::clamp(std::isnan(value) ? 0.0f : value, -100.0f, 100.0f) / 100.0f;
    };
    // glUniform calls write to the program in use, so this comes before them.
    _shader.Use();
    glUniform1i(_source, 0);
    glUniform1f(_contrast, factor(settings.contrast));
    glUniform1f(_saturation, factor(settings.saturation));
    glUniform3f(_filter, Linear(settings.colorFilter.r), Linear(settings.colorFilter.g),
                Linear(settings.colorFilter.b));
    // The graded colour replaces what the framebuffer holds, alpha included. Blending is still off
    // on return.
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace engine
