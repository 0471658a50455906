// Screenshots: a frame drawn into an offscreen target of any size and written as a PNG file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/DrawList.h"

namespace engine {

class Renderer;

class Screenshot {
  public:
    /// Draws `list` with `grading` over `clear` at `width` x `height` pixels offscreen (needs the
    /// renderer's GL context current) and writes it to `file` as an RGBA PNG. False (logged,
    /// naming the file) when the size is refused or the file cannot be written.
    static bool Save(Renderer& renderer, const DrawList& list, int width, int height,
                     const ColorGradingSettings& grading, Color clear,
                     const std::filesystem::path& file);
    /// Writes RGBA8 `pixels` (top row first, width x height x 4 bytes) to `file` as a PNG,
    /// through a temporary file renamed into place, so a failed write leaves no half file.
    static bool WritePng(const std::filesystem::path& file, std::span<const std::uint8_t> pixels,
                         int width, int height);
};

}  // namespace engine
