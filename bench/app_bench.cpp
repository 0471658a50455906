// What starting the game and changing scenes cost headless: the intro scene's start-up (every
// table, the popup canvas, the player's files, the long-lived controllers) for a first run and
// for a returning player, and a round trip from the world to a battle and back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "BenchFolder.h"
#include "QuietLog.h"
#include "engine/audio/ScopedMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/ScopedPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneLoader.h"
#include "game/app/MainController.h"
#include "game/app/SceneController.h"
#include "game/data/TableController.h"

namespace {

bool RunUntilOpen(engine::Engine& engine, const std::string& scene) {
    for (int frame = 0; frame < 600; ++frame) {
        if (engine.ActiveScene().Name() == scene) {
            return true;
        }
        engine.RunFrames(1);
    }
    return false;
}

void StartUp(benchmark::State& state, bool firstRun) {
    QuietLog quiet;
    BenchFolder folder;
    engine::ScopedMixer mixer;
    if (!engine::DataFolder::Use(folder.Path())) {
        state.SkipWithError("no data folder");
        return;
    }
    if (!firstRun) {
        // The player has played before: the files are there.
        engine::ScopedPrefs prefs;
        engine::Engine engine;
        (void)engine::SceneLoader::LoadNow("IntroScene");
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (firstRun) {
            folder.Empty();
        }
        // Every start reads its files again, as a new process would.
        engine::ObjectTemplate::ClearCache();
        engine::Resources::Instance().ClearCache();
        {
            engine::ScopedPrefs prefs;
            auto engine = std::make_unique<engine::Engine>();
            state.ResumeTiming();
            benchmark::DoNotOptimize(engine::SceneLoader::LoadNow("IntroScene"));
            state.PauseTiming();
            engine.reset();
        }
        state.ResumeTiming();
    }
}

void BM_IntroStartUpFirstRun(benchmark::State& state) {
    StartUp(state, true);
}
BENCHMARK(BM_IntroStartUpFirstRun)->Unit(benchmark::kMillisecond);

void BM_IntroStartUpReturningPlayer(benchmark::State& state) {
    StartUp(state, false);
}
BENCHMARK(BM_IntroStartUpReturningPlayer)->Unit(benchmark::kMillisecond);

// Frames from MoveScene to the opened scene, there and back (the loads take a few frames each).
void BM_WorldBattleRoundTrip(benchmark::State& state) {
    QuietLog quiet;
    BenchFolder folder;
    engine::ScopedMixer mixer;
    engine::ScopedPrefs prefs;
    if (!engine::DataFolder::Use(folder.Path())) {
        state.SkipWithError("no data folder");
        return;
    }
    auto engine = std::make_unique<engine::Engine>();
    if (engine::SceneLoader::LoadNow("IntroScene") == nullptr ||
        TableController::instance->dataTable->dic_StageData.empty()) {
        state.SkipWithError("the intro scene did not start");
        return;
    }
    SceneController* scenes = SceneController::Instance();
    MainController::instance->curStage =
        TableController::instance->dataTable->dic_StageData.begin()->second;
    scenes->MoveScene(ConstValue::SCENENAME::WorldScene);
    if (!RunUntilOpen(*engine, "WorldScene")) {
        state.SkipWithError("the world scene did not open");
        return;
    }
    for (auto _ : state) {
        scenes->MoveScene(ConstValue::SCENENAME::MainScene);
        RunUntilOpen(*engine, "MainScene");
        engine->RunFrames(1);
        scenes->MoveScene(ConstValue::SCENENAME::WorldScene);
        RunUntilOpen(*engine, "WorldScene");
        engine->RunFrames(1);
    }
    engine.reset();
    engine::ObjectTemplate::ClearCache();
}
BENCHMARK(BM_WorldBattleRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
