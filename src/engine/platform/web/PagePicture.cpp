// Frame counting and the pixel census behind mb_web_picture().
#include "engine/platform/web/PagePicture.h"

#include <emscripten/emscripten.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Census {
    long long frames = 0;
    bool requested = false;
    std::string last = "{}";
};

Census& State() {
    static Census census;
    return census;
}

// Distinct colours (4 bits a channel) and the share of pixels that are not the most common
// colour: a blank or one-colour canvas has 1 colour and a share of 0.
std::string Count(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<long long> counts(4096, 0);
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const int key = (pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4);
        ++counts[static_cast<std::size_t>(key)];
    }
    long long most = 0;
    int colours = 0;
    for (long long count : counts) {
        colours += count > 0 ? 1 : 0;
        most = count > most ? count : most;
    }
    const long long total = static_cast<long long>(width) * height;
    const double other =
        total > 0 ? static_cast<double>(total - most) / static_cast<double>(total) : 0;
    return "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) +
           ",\"colours\":" + std::to_string(colours) + ",\"varied\":" + std::to_string(other) + "}";
}

}  // namespace

void PagePicture::Sample(int width, int height) {
    Census& census = State();
    if (census.frames++ == 0) {
        // clang-format off
        EM_ASM({
            if (typeof Module.mbFirstFrame === 'function') {
                Module.mbFirstFrame();
            }
        });
        // clang-format on
    }
    if (census.requested && width > 0 && height > 0) {
        census.requested = false;
        census.last = Count(width, height);
    }
}

}  // namespace engine

/// Frames drawn since the page started.
extern "C" EMSCRIPTEN_KEEPALIVE double mb_web_frames() {
    return static_cast<double>(engine::State().frames);
}

/// Asks for a census of the next frame drawn.
extern "C" EMSCRIPTEN_KEEPALIVE void mb_web_picture_request() {
    engine::State().requested = true;
}

/// The last census as JSON ({} before the first): width, height, colours, varied.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mb_web_picture() {
    return engine::State().last.c_str();
}
