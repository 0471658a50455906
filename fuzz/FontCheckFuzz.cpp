// Fuzzes the font check: any bytes are refused or accepted, and a font it accepts is drawn
// character by character by stb_truetype without reading outside its bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/resources/FontCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    std::vector<std::uint8_t> bytes(data, data + size);
    if (!engine::FontCheck::Problem(bytes).empty()) {
        return 0;
    }
    auto font =
        std::make_shared<const engine::FontResource>("Fonts/Fuzz", "fuzz.ttf", std::move(bytes));
    if (auto atlas = engine::GlyphAtlas::Create(font, 16)) {
        for (char32_t c = 0; c < 0x180; ++c) {
            (void)atlas->Get(c);
            (void)atlas->Kerning(c, c + 1);
        }
    }
    return 0;
}
