// Offscreen drawing for screenshots and PNG encoding with stb_image_write.
#include "engine/render/Screenshot.h"

#include <stb/stb_image_write.h>

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Draws a list into a temporary offscreen target, reads it back, encodes it as PNG in memory and
// puts it on disk. Save does the drawing and hands the pixels to WritePng, which also works alone
// on tightly packed RGBA rows, top row first. The encoder's output is gathered through a callback
// into a vector, so nothing touches the disk until encoding has succeeded.
void Append(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

bool Screenshot::Save(Renderer& renderer, const DrawList& list, int width, int height,
                      const ColorGradingSettings& grading, Color clear,
                      const std::filesystem::path& file) {
    RenderTarget target(width, height);
    if (!target.Valid()) {
        Log::Error("Screenshot \"" + file.string() + "\": no offscreen picture of " +
                   std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    renderer.Render(list, &target, width, height, grading, clear);
    const std::vector<std::uint8_t> pixels = target.ReadPixels();
    return WritePng(file, pixels, width, height);
}

bool Screenshot::WritePng(const std::filesystem::path& file, std::span<const std::uint8_t> pixels,
                          int width, int height) {
    // The sides are tested first, since a negative one would turn into a huge size_t. A 2 x 3
    // picture must have exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        Log::Error("Screenshot \"" + file.string() + "\": " + std::to_string(pixels.size()) +
                   " bytes do not make " + std::to_string(width) + " x " + std::to_string(height) +
                   " RGBA pixels");
        return false;
    }
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(Append, &png, width, height, 4, pixels.data(), width * 4) == 0) {
        Log::Error("Screenshot \"" + file.string() + "\": PNG encoding failed");
        return false;
    }
    // The bytes go to a sibling such as shot.png.tmp and are renamed afterwards, so a failed write
    // leaves an existing picture as it was.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        // Closing flushes the buffer, so the test below also catches late write errors, as well as
        // a failed open.
        out.close();
        if (!out) {
            Log::Error("Screenshot \"" + file.string() + "\": cannot write \"" +
                       temporary.string() + "\"");
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        Log::Error("Screenshot \"" + file.string() +
                   "\": cannot move the written file into place: " + error.message());
        // This call overwrites error, so the message above has to be built first.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace engine
