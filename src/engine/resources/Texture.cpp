// Texture construction and its size check.
#include "engine/resources/Texture.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

Texture::Texture(std::vector<std::uint8_t> pixels, int width, int height,
                 std::filesystem::path file)
    : _file(std::move(file)) {
    const bool sizeOk =
        width >= 0 && height >= 0 &&
        pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    if (!sizeOk) {
        Log::Error("Texture: \"" + _file.string() + "\": " + std::to_string(pixels.size()) +
                   " bytes do not make " + std::to_string(width) + " x " + std::to_string(height) +
                   " RGBA8 pixels");
        return;
    }
    _pixels = std::move(pixels);
    _width = width;
    _height = height;
}

Texture::Texture(int width, int height, std::filesystem::path file)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _file(std::move(file)) {}

void Texture::ReleasePixels() const {
    std::vector<std::uint8_t>().swap(_pixels);
}

}  // namespace engine
