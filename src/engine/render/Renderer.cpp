// One frame of drawing: plan, batches, grading pass, texture sweep.
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <string>

#include "engine/core/Log.h"

// Asking the GL for its errors waits for the GPU to take every command sent so far; in a browser
// that is a round trip to its GPU process, each frame. Builds with MB_GL_CHECK_EVERY_FRAME=0 (the
// release web build) ask only after frames that loaded something: the first one, those that
// uploaded textures and those that made the grading's offscreen picture.
#ifndef MB_GL_CHECK_EVERY_FRAME
#define MB_GL_CHECK_EVERY_FRAME 1
#endif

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
    bool newPicture = false;
    if (graded) {
        if (!_picture || _picture->Width() != width || _picture->Height() != height) {
            newPicture = true;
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

    if (MB_GL_CHECK_EVERY_FRAME || newPicture || _uploadsChecked != _textures.Uploads()) {
        _uploadsChecked = _textures.Uploads();
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            Log::Error("Renderer: GL error " + std::to_string(error) + " during the frame");
        }
    }
    return stats;
}

}  // namespace engine
