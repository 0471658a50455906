// Decoded RGBA8 pixels of one image file, shared by every sprite cut from it. A texture may also
// know only its size (headless runs never draw, so they read no pixels), and the one renderer of
// a windowed game frees the pixels once they are on the GPU.
//
// A texture may be handed out before its pixels exist: its size comes from the file's header and
// the decode runs on a thread of its own (the windowed game, so that its start-up opens the
// window while images decode). The first look at the pixels, from the thread that draws, waits
// for them; a decode that fails or gives another size is logged there, naming the file, and
// leaves the texture without pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture {
  public:
    /// Takes `pixels` (RGBA8, top row first, width x height x 4 bytes); `file` is where they came
    /// from, for messages. Pixels of the wrong size are refused (logged) and leave a 0 x 0 texture.
    Texture(std::vector<std::uint8_t> pixels, int width, int height, std::filesystem::path file);
    /// A texture of `width` x `height` whose pixels were never decoded.
    Texture(int width, int height, std::filesystem::path file);

    /// What a decode on another thread gives: the pixels and their size, or an error.
    struct Decoded {
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        std::string error;
    };
    /// A texture of `width` x `height` (read from the file's header) whose pixels `decode` makes
    /// on a thread of its own, starting now.
    Texture(int width, int height, std::filesystem::path file, std::function<Decoded()> decode);
    /// Waits for a decode still running.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Width in pixels.
    [[nodiscard]] int Width() const { return _width; }
    /// Height in pixels.
    [[nodiscard]] int Height() const { return _height; }
    /// RGBA8 bytes, top row first, rows packed; valid while the texture lives. Empty when only
    /// the size was read or the pixels were released.
    /// Waits for a decode still running.
    [[nodiscard]] std::span<const std::uint8_t> Pixels() const;
    /// True while the pixels are here (waits for a decode still running).
    [[nodiscard]] bool HasPixels() const { return !Pixels().empty(); }
    /// True when Pixels() would not wait: no decode is running for this texture any more.
    [[nodiscard]] bool PixelsReady() const;
    /// Frees the CPU copy of the pixels (the GPU holds them now); the size stays.
    void ReleasePixels() const;
    /// True when every pixel is fully opaque (alpha 255), so drawing it needs no blending. Known
    /// from the pixels given at construction; false for a texture that only knows its size.
    [[nodiscard]] bool Opaque() const { return _opaque; }
    /// The image file the pixels were decoded from.
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }

  private:
    // Takes the result of the decode on its thread, once; logs what went wrong.
    void TakeDecoded() const;

    mutable std::future<Decoded> _decoding;
    mutable std::once_flag _taken;
    // Mutable so a shared (const) texture can give its memory back after its upload.
    mutable std::vector<std::uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    bool _opaque = false;
    std::filesystem::path _file;
};

}  // namespace engine
