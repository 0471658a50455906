// Fuzzes the scene files as the game loads them through the resource loader: any text either
// loads as a scene that runs a frame, or is refused with a message naming the file; the check
// that validate-data runs agrees with what a load does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneLoader.h"
#include "support/FuzzCheck.h"
#include "support/MemoryFolder.h"

namespace {

using fuzz::Check;

struct World {
    World() {
        std::filesystem::create_directories(folder.Path() / "Scenes");
        engine::Resources::SetInstance(&resources);
    }
    fuzz::MemoryFolder folder{"scene"};
    engine::Resources resources{{folder.Path()}};
    engine::Engine engine;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    static World* const world = new World();
    {
        std::ofstream out(world->folder.Path() / "Scenes/Fuzz.json",
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    world->resources.ClearCache();
    engine::ObjectTemplate::ClearCache();
    const std::string problem = engine::SceneLoader::Check("Fuzz");
    Check(problem.empty() || problem.find("Fuzz") != std::string::npos);
    const bool loaded = engine::SceneLoader::LoadNow("Fuzz") != nullptr;
    Check(loaded == problem.empty());
    world->engine.RunFrame(1.0 / 60.0);
    return 0;
}
