// Sprite shaders and the per-frame draw of a batch plan.
#include "engine/render/SpriteBatcher.h"

#include <GLES2/gl2.h>

#include <cstdint>

namespace engine {
namespace {

// Plays a finished batch plan back as GL ES 2 calls. The constructor builds the shader and two
// buffer objects; Draw refills both buffers, then walks the batches in order and touches blending
// and the scissor only where a batch differs from the one before. Draw feeds attributes 0, 1 and 2
// as position, uv and colour, which is the order of the names handed to the shader, so the two
// lists have to change together. Textures come from the cache batch by batch, which may upload in
// the middle of the walk.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_pixelToClip;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position * u_pixelToClip - 1.0, 0.0, 1.0);
}
)";

// GLSL ES gives floats no default precision in fragment shaders, so the precision line is required
// for this to compile.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

}  // namespace

SpriteBatcher::SpriteBatcher()
    : _shader("sprite", kVertexShader, kFragmentShader, {"a_position", "a_uv", "a_color"}) {
    // Without a shader both buffer names stay 0, so the destructor has nothing to delete and Draw
    // returns before any GL call.
    if (!_shader.Valid()) {
        return;
    }
    _pixelToClip = _shader.Uniform("u_pixelToClip");
    _sampler = _shader.Uniform("u_texture");
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
}

SpriteBatcher::~SpriteBatcher() {
    if (_vertexBuffer != 0) {
        glDeleteBuffers(1, &_vertexBuffer);
    }
    if (_indexBuffer != 0) {
        glDeleteBuffers(1, &_indexBuffer);
    }
}

DrawStats SpriteBatcher::Draw(const BatchPlan& plan, const DrawList& list, TextureCache& cache,
                              int width, int height) {
    DrawStats stats;
    // Returns with zero counts and GL state untouched. The size test also keeps the scale below
    // from dividing by zero.
    if (!Valid() || plan.Batches().empty() || width <= 0 || height <= 0) {
        return stats;
    }
    const auto& vertices = plan.Vertices();
    const auto& indices = plan.Indices();
    const auto& textures = list.Textures();
    const auto& clips = list.Clips();

    _shader.Use();
    // The shader computes position * scale - 1, so at a width of 800 the pixels 0, 400 and 800
    // land on -1, 0 and 1. Y grows upwards.
    glUniform2f(_pixelToClip, 2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));
    glUniform1i(_sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Straight alpha for colour; alpha accumulates coverage so offscreen pictures stay opaque
    // where something opaque was drawn.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    // Orphaning the old store each frame keeps the driver from waiting on last frame's draws.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);

    constexpr auto kStride = static_cast<GLsizei>(sizeof(Vertex));
    // `clip` and `blending` mirror the GL state at this point (scissor off, blending on). The loop
    // compares against them, so they must start out in agreement with GL.
    std::uint32_t clip = 0;
    glDisable(GL_SCISSOR_TEST);
    bool blending = true;
    for (const Batch& batch : plan.Batches()) {
        // Opaque batches (a background picture) skip the blend's read of what lies below.
        if (batch.opaque == blending) {
            blending = !batch.opaque;
            if (blending) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
        }
        if (batch.clip != clip) {
            // Index 0 means no scissor, and an index beyond the list is treated the same way.
            clip = batch.clip < clips.size() ? batch.clip : 0;
            if (clip == 0) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                const ClipRect& rect = clips[clip];
                glEnable(GL_SCISSOR_TEST);
                glScissor(rect.x, rect.y, rect.width, rect.height);
            }
        }
        // GL ES 2 cannot add a base vertex to a draw, so the attribute pointers move instead: with
        // firstVertex 1000, index 0 reads vertex 1000. This lets 16-bit indices serve a plan of
        // more than 65536 vertices.
        const std::size_t base = static_cast<std::size_t>(batch.firstVertex) * sizeof(Vertex);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
        // GL_TRUE maps the colour bytes 0 to 255 onto 0.0 to 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                              reinterpret_cast<const void*>(base + offsetof(Vertex, r)));
        // Stands in for a texture index beyond the list. The cache answers null with its white
        // texture, so such a batch shows its plain vertex colours.
        static const std::shared_ptr<const Texture> kPlain;
        const auto& texture = batch.texture < textures.size() ? textures[batch.texture] : kPlain;
        // Get() may upload, which binds the new texture itself. As an argument it runs before this
        // bind, so the batch's texture is the one left bound.
        glBindTexture(GL_TEXTURE_2D, cache.Get(texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(batch.firstIndex) *
                                                     sizeof(std::uint16_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(batch.indexCount / 3);
    }
    // The scissor also limits glClear, so leaving it on would cut later clears to the last batch's
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    stats.batches = static_cast<int>(plan.Batches().size());
    stats.vertices = static_cast<int>(vertices.size());

    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return stats;
}

}  // namespace engine
