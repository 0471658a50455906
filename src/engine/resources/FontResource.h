// The bytes of one TrueType or OpenType font file, for the text renderer to rasterise.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class FontResource {
  public:
    /// `path` is the resource path as asked, `file` the file found, `bytes` its whole contents.
    FontResource(std::string path, std::filesystem::path file, std::vector<std::uint8_t> bytes);
    FontResource(const FontResource&) = delete;
    FontResource& operator=(const FontResource&) = delete;

    /// The resource path as asked ("Fonts/Main").
    [[nodiscard]] const std::string& Path() const { return _path; }
    /// The file it was read from.
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }
    /// The font file bytes; valid (and not moved) while the resource lives, as font rasterisers
    /// keep pointers into them.
    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return _bytes; }

  private:
    std::string _path;
    std::filesystem::path _file;
    std::vector<std::uint8_t> _bytes;
};

}  // namespace engine
