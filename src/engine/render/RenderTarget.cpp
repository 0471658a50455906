// Framebuffer set-up, binding and read-back.
#include "engine/render/RenderTarget.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// Creates a colour texture, attaches it to a framebuffer and offers it for drawing, sampling and
// read-back. The size fields and framebuffer id are set only after the driver reports the
// framebuffer complete, so a failed constructor leaves an object that Bind refuses and ReadPixels
// answers with an empty vector. The constructor and ReadPixels put the caller's framebuffer
// binding back, while Bind and BindWindow change it together with the viewport.
RenderTarget::RenderTarget(int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        Log::Error("RenderTarget: size " + std::to_string(width) + " x " + std::to_string(height) +
                   " refused (each side 1.." + std::to_string(maxSize) + ")");
        return;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // OpenGL ES 2 samples textures whose sides are not powers of two only with edge clamping and
    // no mipmap filter, so these settings are needed for arbitrary sizes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null data allocates storage with undefined contents; clear the target before relying on its
    // pixels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Restored before the status is judged, so success and failure both leave the caller's binding
    // in place.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("RenderTarget: " + std::to_string(width) + " x " + std::to_string(height) +
                   " framebuffer incomplete (status " + std::to_string(status) + ")");
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &_texture);
        _texture = 0;
        return;
    }
    _framebuffer = framebuffer;
    _width = width;
    _height = height;
}

RenderTarget::~RenderTarget() {
    if (_framebuffer != 0) {
        glDeleteFramebuffers(1, &_framebuffer);
    }
    if (_texture != 0) {
        glDeleteTextures(1, &_texture);
    }
}

void RenderTarget::Bind() const {
    if (!Valid()) {
        Log::Error("RenderTarget: binding an invalid target refused");
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // The viewport is not part of a framebuffer's state, so it has to be set again with each
    // switch.
    glViewport(0, 0, _width, _height);
}

void RenderTarget::BindWindow(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A negative size would make glViewport raise GL_INVALID_VALUE and keep the old viewport,
    // hence the clamp to 0.
    glViewport(0, 0, std::max(width, 0), std::max(height, 0));
}

std::vector<std::uint8_t> RenderTarget::ReadPixels() const {
    if (!Valid()) {
        return {};
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    std::vector<std::uint8_t> pixels = ReadBound(_width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixels;
}

std::vector<std::uint8_t> RenderTarget::ReadBound(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    const auto rowBytes = static_cast<std::size_t>(width) * 4u;
    std::vector<std::uint8_t> bottomFirst(rowBytes * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    // GL reads bottom row first; pictures and image files keep the top row first.
    std::vector<std::uint8_t> topFirst(bottomFirst.size());
    // With height 3, output rows 0, 1 and 2 come from source rows 2, 1 and 0.
    for (int row = 0; row < height; ++row) {
        std::memcpy(topFirst.data() + static_cast<std::size_t>(row) * rowBytes,
                    bottomFirst.data() + static_cast<std::size_t>(height - 1 - row) * rowBytes,
                    rowBytes);
    }
    return topFirst;
}

}  // namespace engine
