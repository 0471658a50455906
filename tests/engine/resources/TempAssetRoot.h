// A scratch asset root in the system temp folder for loader tests, removed when the test ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::testing {

class TempAssetRoot {
  public:
    TempAssetRoot();
    ~TempAssetRoot();
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    /// The asset root itself: "<scratch>/root".
    [[nodiscard]] const std::filesystem::path& Path() const { return _root; }
    /// The scratch folder holding the root, for files that must lie outside it.
    [[nodiscard]] const std::filesystem::path& Outside() const { return _base; }

    /// Writes `bytes` to `relative` under the root (folders made as needed); returns the file.
    std::filesystem::path Write(std::string_view relative, std::string_view bytes) const;
    /// Writes a PNG of `pixels` (`channels` bytes per pixel, top row first) under the root.
    std::filesystem::path WritePng(std::string_view relative, int width, int height, int channels,
                                   const std::vector<std::uint8_t>& pixels) const;

    /// Encodes a PNG in memory with stb_image_write.
    [[nodiscard]] static std::string EncodePng(int width, int height, int channels,
                                               const std::vector<std::uint8_t>& pixels);
    /// A pixel pattern where every pixel differs: channel c of (x, y) = 40x + 7y + c (mod 256),
    /// alpha (channel 3 of four) fixed at 200.
    [[nodiscard]] static std::vector<std::uint8_t> Pattern(int width, int height, int channels);

  private:
    std::filesystem::path _base;
    std::filesystem::path _root;
};

}  // namespace engine::testing
