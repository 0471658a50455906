// An offscreen picture: a framebuffer with an RGBA8 colour texture, for colour grading and
// screenshots, readable back into memory.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class RenderTarget {
  public:
    /// Makes a `width` x `height` target (both 1..GPU limit). Needs a current GL context, here
    /// and in the destructor. Valid() is false (logged) when the size is refused or the driver
    /// cannot complete the framebuffer.
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    [[nodiscard]] bool Valid() const { return _framebuffer != 0; }
    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    /// The colour texture (GL name), to sample in a later pass.
    [[nodiscard]] unsigned ColorTexture() const { return _texture; }

    /// Binds this target for drawing and sets the viewport to all of it.
    void Bind() const;
    /// Binds the window's own framebuffer with a `width` x `height` viewport.
    static void BindWindow(int width, int height);

    /// The target's pixels as RGBA8, top row first (as image files store them); empty when
    /// invalid.
    [[nodiscard]] std::vector<std::uint8_t> ReadPixels() const;
    /// The bound framebuffer's pixels over `width` x `height`, top row first.
    [[nodiscard]] static std::vector<std::uint8_t> ReadBound(int width, int height);

  private:
    int _width = 0;
    int _height = 0;
    unsigned _framebuffer = 0;
    unsigned _texture = 0;
};

}  // namespace engine
