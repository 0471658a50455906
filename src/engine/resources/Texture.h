// Decoded RGBA8 pixels of one image file, shared by every sprite cut from it. A texture may also
// know only its size (headless runs never draw, so they read no pixels), and the one renderer of
// a windowed game frees the pixels once they are on the GPU.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

class Texture {
  public:
    /// Takes `pixels` (RGBA8, top row first, width x height x 4 bytes); `file` is where they came
    /// from, for messages. Pixels of the wrong size are refused (logged) and leave a 0 x 0 texture.
    Texture(std::vector<std::uint8_t> pixels, int width, int height, std::filesystem::path file);
    /// A texture of `width` x `height` whose pixels were never decoded.
    Texture(int width, int height, std::filesystem::path file);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Width in pixels.
    [[nodiscard]] int Width() const { return _width; }
    /// Height in pixels.
    [[nodiscard]] int Height() const { return _height; }
    /// RGBA8 bytes, top row first, rows packed; valid while the texture lives. Empty when only
    /// the size was read or the pixels were released.
    [[nodiscard]] std::span<const std::uint8_t> Pixels() const { return _pixels; }
    /// True while the pixels are here.
    [[nodiscard]] bool HasPixels() const { return !_pixels.empty(); }
    /// Frees the CPU copy of the pixels (the GPU holds them now); the size stays.
    void ReleasePixels() const;
    /// The image file the pixels were decoded from.
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }

  private:
    // Mutable so a shared (const) texture can give its memory back after its upload.
    mutable std::vector<std::uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    std::filesystem::path _file;
};

}  // namespace engine
