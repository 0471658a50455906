// Texture construction: its size check and whether it is opaque.
#include "engine/resources/Texture.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// Builds textures from ready pixels, from a size alone, or from a size plus a decode on another
// thread. The decode's result stays in the future until Pixels() or ReleasePixels() calls
// TakeDecoded(), which checks it and moves the bytes into _pixels once. Size and opacity are fixed
// at construction, so a texture decoded later keeps reporting itself as not opaque.
Texture::Texture(std::vector<std::uint8_t> pixels, int width, int height,
                 std::filesystem::path file)
    : _file(std::move(file)) {
    // The sign tests come first because a negative size cast to size_t would wrap to a huge
    // number. A 2 x 3 image needs exactly 24 bytes.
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
    // No pixels counts as not opaque. The loop reads bytes 3, 7, 11 and so on, stopping at the
    // first alpha below 255.
    bool opaque = !_pixels.empty();
    for (std::size_t alpha = 3; opaque && alpha < _pixels.size(); alpha += 4) {
        opaque = _pixels[alpha] == 255;
    }
    _opaque = opaque;
}

Texture::Texture(int width, int height, std::filesystem::path file)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _file(std::move(file)) {}

Texture::Texture(int width, int height, std::filesystem::path file, std::function<Decoded()> decode)
    : Texture(width, height, std::move(file)) {
    _decoding = std::async(std::launch::async, std::move(decode));
}

Texture::~Texture() {
    // valid() is false without a decode and after get(), and waiting on such a future is
    // undefined.
    if (_decoding.valid()) {
        _decoding.wait();
    }
}

void Texture::TakeDecoded() const {
    std::call_once(_taken, [this] {
        if (!_decoding.valid()) {
            return;
        }
        // get() leaves the future invalid, so from here on PixelsReady() is true and the
        // destructor has nothing to wait for.
        Decoded decoded = _decoding.get();
        if (!decoded.error.empty()) {
            Log::Error("Texture: \"" + _file.string() + "\": " + decoded.error);
            return;
        }
        const bool sizeOk = decoded.width == _width && decoded.height == _height &&
                            decoded.pixels.size() == static_cast<std::size_t>(_width) *
                                                         static_cast<std::size_t>(_height) * 4u;
        if (!sizeOk) {
            Log::Error("Texture: \"" + _file.string() + "\": decoded " +
                       std::to_string(decoded.width) + " x " + std::to_string(decoded.height) +
                       " pixels, its header says " + std::to_string(_width) + " x " +
                       std::to_string(_height));
            return;
        }
        _pixels = std::move(decoded.pixels);
    });
}

std::span<const std::uint8_t> Texture::Pixels() const {
    TakeDecoded();
    return _pixels;
}

bool Texture::PixelsReady() const {
    // Called from the thread that draws, as TakeDecoded() is: the future is not moved meanwhile.
    return !_decoding.valid() ||
           _decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void Texture::ReleasePixels() const {
    TakeDecoded();
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(_pixels);
}

}  // namespace engine
