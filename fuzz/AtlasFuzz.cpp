// Fuzzes the sprite atlas files as the game loads them: the input is the atlas description up
// to its first zero byte, then (when anything follows) the bytes of its picture; without them
// the picture is a good 64 x 64 PNG. Any atlas loads with every sprite inside its picture and
// found by its name (a faint interior with the band round it), or is refused with a message.
// Each input gets a loader of its own: a loader keeps a note of every texture it ever decoded,
// and an input that leaves memory behind makes libFuzzer run a leak check over the whole heap
// after it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/SpriteAtlas.h"
#include "engine/resources/Texture.h"
#include "support/FuzzCheck.h"
#include "support/MemoryFolder.h"

namespace {

using fuzz::Check;

void Write(const std::filesystem::path& file, const void* bytes, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

std::vector<std::uint8_t> GoodPicture() {
    constexpr int kSide = 64;
    const std::vector<std::uint8_t> pixels(kSide * kSide * 4, 0x80);
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* bytes, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            const auto* begin = static_cast<const std::uint8_t*>(bytes);
            out->insert(out->end(), begin, begin + size);
        },
        &png, kSide, kSide, 4, pixels.data(), kSide * 4);
    Check(!png.empty());
    return png;
}

struct Scratch {
    Scratch() { std::filesystem::create_directories(folder.Path() / "Atlases"); }
    fuzz::MemoryFolder folder{"atlas"};
    std::vector<std::uint8_t> picture = GoodPicture();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    static Scratch* const scratch = new Scratch();
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t textSize = zero != nullptr ? static_cast<std::size_t>(zero - data) : size;
    const std::filesystem::path atlases = scratch->folder.Path() / "Atlases";
    Write(atlases / "Fuzz.json", data, textSize);
    if (zero != nullptr && textSize + 1 < size) {
        Write(atlases / "Fuzz.png", data + textSize + 1, size - textSize - 1);
    } else {
        Write(atlases / "Fuzz.png", scratch->picture.data(), scratch->picture.size());
    }
    engine::Resources resources({scratch->folder.Path()});
    const auto atlas = resources.LoadAtlas("Fuzz");
    if (atlas == nullptr) {
        return 0;
    }
    const engine::Texture& texture = *atlas->GetTexture();
    for (const std::string& name : atlas->SpriteNames()) {
        const auto sprite = atlas->GetSprite(name);
        Check(sprite != nullptr && sprite->Name() == name);
        const engine::PixelRect& rect = sprite->Rect();
        Check(rect.x >= 0 && rect.y >= 0 && rect.width >= 0 && rect.height >= 0 &&
              std::int64_t{rect.x} + rect.width <= texture.Width() &&
              std::int64_t{rect.y} + rect.height <= texture.Height());
        Check(resources.LoadAtlasSprite("Fuzz", name) == sprite);
        // A faint interior comes with the band round it, every index on one of its points.
        const engine::UnitMesh& ring = sprite->Ring();
        Check(sprite->FaintInterior().empty() == ring.Empty());
        Check(ring.indices.size() % 3 == 0);
        for (const std::uint16_t i : ring.indices) {
            Check(i < ring.points.size());
        }
    }
    return 0;
}
