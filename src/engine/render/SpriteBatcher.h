// The GPU half of the sprite batcher: uploads a batch plan's vertices and indices once a frame
// and issues one draw call per batch with straight-alpha blending (none for opaque batches).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/BatchPlan.h"
#include "engine/render/GlShader.h"
#include "engine/render/TextureCache.h"

namespace engine {

/// What one frame cost the GPU side.
struct DrawStats {
    int drawCalls = 0;
    int batches = 0;
    int vertices = 0;
    int triangles = 0;
};

class SpriteBatcher {
  public:
    /// Needs a current GL context, here and in the destructor. Valid() is false (logged) when
    /// the shader does not build.
    SpriteBatcher();
    ~SpriteBatcher();
    SpriteBatcher(const SpriteBatcher&) = delete;
    SpriteBatcher& operator=(const SpriteBatcher&) = delete;

    [[nodiscard]] bool Valid() const { return _shader.Valid(); }
    /// Draws `plan` into the bound framebuffer of `width` x `height` pixels; `list` is the draw
    /// list the plan was built from (for its textures and clips). Blending is left on afterwards.
    DrawStats Draw(const BatchPlan& plan, const DrawList& list, TextureCache& cache, int width,
                   int height);

  private:
    GlShader _shader;
    int _pixelToClip = -1;
    int _sampler = -1;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
};

}  // namespace engine
