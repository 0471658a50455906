// One frame of drawing: plan, batches, grading pass, texture sweep.
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

Renderer::Renderer() {
    if (!Ready()) {
        Log::Error("Renderer: shaders did not build; nothing will be drawn");
    }
}

DrawStats Renderer::Render(const DrawList& list, RenderTarget* target, int width, int height,
                           const ColorGradingSettings& grading, Color clear) {
    if (target != nullptr) {
        width = target->Width();
        height = target->Height();
    }
    if (!Ready() || width <= 0 || height <= 0 || (target != nullptr && !target->Valid())) {
        Log::Error("Renderer: frame of " + std::to_string(width) + " x " + std::to_string(height) +
                   " not drawn (no usable target or shaders)");
        return {};
    }
    const auto bindFinal = [&] {
        if (target != nullptr) {
            target->Bind();
        } else {
            RenderTarget::BindWindow(width, height);
        }
    };

    const bool graded = !grading.IsNeutral();
    if (graded) {
        if (!_picture || _picture->Width() != width || _picture->Height() != height) {
            _picture = std::make_unique<RenderTarget>(width, height);
        }
        if (!_picture->Valid()) {
            _picture.reset();
        }
    }
    const bool throughPicture = graded && _picture;
    if (throughPicture) {
        _picture->Bind();
    } else {
        bindFinal();
    }

    glDisable(GL_SCISSOR_TEST);  // the clear covers the whole picture
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    _plan.Build(list);
    DrawStats stats = _batcher.Draw(_plan, list, _textures, width, height);

    if (throughPicture) {
        bindFinal();
        _grading.Apply(_picture->ColorTexture(), grading);
        ++stats.drawCalls;
    }
    _textures.Sweep();

    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        Log::Error("Renderer: GL error " + std::to_string(error) + " during the frame");
    }
    return stats;
}

}  // namespace engine
