// The merge-brigade program: the game in a window, or headless runs and tools.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/ProgramOptions.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "game/data/DataValidator.h"

namespace {

using namespace engine;

// Without a window the game steps at a fixed 60 frames per second; ten seconds unless told.
constexpr int kDefaultHeadlessFrames = 600;

// The asset roots: --assets folders first, then the source tree's and the build's assets.
std::vector<std::filesystem::path> AssetRoots(const ProgramOptions& options) {
    std::vector<std::filesystem::path> roots(options.assetRoots.begin(), options.assetRoots.end());
    roots.emplace_back(MB_SOURCE_ASSETS_DIR);
    roots.emplace_back(MB_BUILD_ASSETS_DIR);
    return roots;
}

int ValidateData(const ProgramOptions& options) {
    Resources resources(AssetRoots(options));
    Resources::SetInstance(&resources);
    const int status = RunValidateData(std::cout);
    Resources::SetInstance(nullptr);
    return status;
}

int Run(const ProgramOptions& options) {
    const std::filesystem::path dataDir =
        options.dataDir ? std::filesystem::path(*options.dataDir) : DataFolder::Default();
    if (!DataFolder::Use(dataDir)) {
        return 1;
    }
    PrefsStore prefs(DataFolder::Path() / DataFolder::kPrefsFileName);
    (void)prefs.Load();
    PrefsStore::SetInstance(&prefs);

    Resources resources(AssetRoots(options));
    Resources::SetInstance(&resources);

    const std::uint64_t seed =
        options.seed ? *options.seed : static_cast<std::uint64_t>(Clock::Now());
    Random::Global().Seed(seed);

    int status = 0;
    {
        Engine engine;
        if (SceneLoader::LoadNow(options.scene) == nullptr) {
            status = 1;
        } else {
            if (!options.headless) {
                Log::Info("this build has no window yet: running headless");
            }
            engine.RunFrames(options.frames.value_or(kDefaultHeadlessFrames));
        }
    }
    if (!prefs.Save()) {
        status = 1;
    }
    PrefsStore::SetInstance(nullptr);
    Resources::SetInstance(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options =
        ProgramOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "merge-brigade: %s\n%s", error.c_str(),
                     ProgramOptions::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(ProgramOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (options->command == "validate-data") {
        return ValidateData(*options);
    }
    if (!options->command.empty()) {
        std::fprintf(stderr, "merge-brigade: unknown command '%s'\n", options->command.c_str());
        return 2;
    }
    return Run(*options);
}
