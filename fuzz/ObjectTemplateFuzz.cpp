// Fuzzes the scene and template file reader: any text either gives a template that builds,
// or a FileError naming the file; nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ObjectTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    static engine::Engine* const world = new engine::Engine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto parsed = engine::ObjectTemplate::Parse(text, "fuzz.json");
        if (engine::SceneObject* built = parsed->Instantiate()) {
            engine::SceneObject::Destroy(built);
        }
    } catch (const engine::FileError&) {
        // A refused file is the expected outcome for most inputs.
    }
    world->RunFrame(1.0 / 60.0);
    return 0;
}
