// The encoder is compiled here, private to this file (STB_IMAGE_WRITE_STATIC), so that it can
// use zlib; the shared libstb keeps its own copy for anyone else. zlib output is the same for
// the same input and level, so the files stay byte-for-byte reproducible. Level 3 with the
// "up" row filter for every row is several times faster than trying every filter at level 6,
// for files about a fifth larger: the build waits on this, the game barely notices.
#include "PngEncoder.h"

#include <zlib.h>

#include <cstdlib>

namespace {

unsigned char* ZlibCompress(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out == nullptr) {
        return nullptr;
    }
    if (compress2(out, &size, data, static_cast<uLong>(length), 3) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

}  // namespace

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STBIW_ZLIB_COMPRESS ZlibCompress
#include <stb/stb_image_write.h>

namespace assetgen {
namespace {

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> PngEncoder::Encode(const std::vector<std::uint8_t>& rgba, int width,
                                             int height) {
    static const bool configured = (stbi_write_force_png_filter = 2, true);
    (void)configured;
    std::vector<std::uint8_t> png;
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        return png;
    }
    if (stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4) == 0) {
        png.clear();
    }
    return png;
}

}  // namespace assetgen
