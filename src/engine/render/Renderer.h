// Draws a frame's draw list into the window or an offscreen target: sprite batches first, then
// the camera's colour grading as a full-screen pass when the grading is not neutral.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/BatchPlan.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteBatcher.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Renderer {
  public:
    /// Needs a current GL context for its whole life (the window or offscreen context must
    /// outlive the renderer). Ready() is false (logged) when a shader does not build.
    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    [[nodiscard]] bool Ready() const { return _batcher.Valid() && _grading.Valid(); }

    /// Draws `list` over a background of `clear` into `target`, or into the window's own
    /// framebuffer of `width` x `height` pixels when `target` is null (the sizes are then the
    /// window's drawable size; with a target they are ignored). Grading other than neutral draws
    /// through an offscreen picture of the same size first. Returns what the frame cost.
    DrawStats Render(const DrawList& list, RenderTarget* target, int width, int height,
                     const ColorGradingSettings& grading, Color clear = {0, 0, 0, 1});

    [[nodiscard]] TextureCache& Textures() { return _textures; }

  private:
    TextureCache _textures;
    SpriteBatcher _batcher;
    ColorGrading _grading;
    BatchPlan _plan;
    std::unique_ptr<RenderTarget> _picture;  // the ungraded picture, kept between frames
    int _uploadsChecked = -1;  // texture uploads when the GL's errors were last asked for
};

}  // namespace engine
