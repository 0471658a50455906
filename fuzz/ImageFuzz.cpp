// Fuzzes the picture reader as the game loads a sprite: any file is a sprite of the picture's
// whole size or refused with a message, and reading only the size (as headless runs do) agrees
// with decoding the picture. Each input gets loaders of its own: a loader keeps a note of every
// texture it ever decoded, and an input that leaves memory behind makes libFuzzer run a leak
// check over the whole heap after it (twenty times the cost of the input).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture.h"
#include "support/FuzzCheck.h"
#include "support/MemoryFolder.h"

namespace {

using fuzz::Check;

struct Scratch {
    fuzz::MemoryFolder folder{"image"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    static Scratch* const scratch = new Scratch();
    {
        std::ofstream out(scratch->folder.Path() / "Picture.png",
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Resources decoding({scratch->folder.Path()});
    engine::Resources sizing({scratch->folder.Path()});
    sizing.SetSizesOnly(true);
    const auto decoded = decoding.LoadSprite("Picture");
    const auto sized = sizing.LoadSprite("Picture");
    if (decoded == nullptr) {
        return 0;
    }
    // A picture that decodes has a size the header gives too.
    Check(sized != nullptr);
    const engine::Texture& texture = *decoded->GetTexture();
    Check(texture.Width() > 0 && texture.Height() > 0);
    Check(texture.Pixels().size() == static_cast<std::size_t>(texture.Width()) *
                                         static_cast<std::size_t>(texture.Height()) * 4u);
    Check(sized->GetTexture()->Width() == texture.Width() &&
          sized->GetTexture()->Height() == texture.Height());
    return 0;
}
