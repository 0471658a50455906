// PNG files from straight-alpha RGBA bytes: stb_image_write's encoder with zlib doing the
// deflate (stb's own deflate is several times slower, and the backgrounds are big).
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

class PngEncoder {
  public:
    PngEncoder() = delete;

    /// The PNG file of `width` x `height` RGBA pixels, rows top to bottom; empty on failure.
    [[nodiscard]] static std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& rgba,
                                                          int width, int height);
};

}  // namespace assetgen
