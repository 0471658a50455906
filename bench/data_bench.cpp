// What the static data costs: loading all twelve tables at start-up (files read and parsed each
// time), reading one stage's enemy schedule at battle start, and parsing the largest table's
// text alone. The shipped tables under assets/CSV are used; the test fixtures fill in any table
// the assets lack. MB_DATA_BENCH_ASSETS names another asset root to search first.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/CSVReader.h"
#include "game/data/DataTable.h"

namespace {

engine::Resources& BenchResources() {
    static engine::Resources* const resources = [] {
        std::vector<std::filesystem::path> roots;
        if (const char* extra = std::getenv("MB_DATA_BENCH_ASSETS")) {
            roots.emplace_back(extra);
        }
        roots.emplace_back(MB_SOURCE_ASSETS_DIR);
        roots.emplace_back(std::filesystem::path(MB_SOURCE_ASSETS_DIR) /
                           "../tests/game/data/fixtures");
        auto* made = new engine::Resources(std::move(roots));
        engine::Resources::SetInstance(made);
        return made;
    }();
    return *resources;
}

void BM_LoadAllTables(benchmark::State& state) {
    engine::Resources& resources = BenchResources();
    for (auto _ : state) {
        resources.ClearCache();
        DataTable data;
        if (!data.LoadData()) {
            state.SkipWithError("the tables did not load");
            break;
        }
        benchmark::DoNotOptimize(data.dic_Localize.size());
    }
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

void BM_ReadOneSchedule(benchmark::State& state) {
    engine::Resources& resources = BenchResources();
    // The last stage's schedule (chapter 3, stage 60: the most enemies), else the fixtures' first.
    const bool shipped = resources.Exists("CSV/" + DataTable::StageTableName(3, 60));
    const int phase = shipped ? 3 : 1;
    const int stage = shipped ? 60 : 1;
    DataTable data;
    DataProblems problems;
    for (auto _ : state) {
        resources.ClearCache();
        const auto* schedule = data.LoadStageData(phase, stage, problems);
        if (schedule == nullptr) {
            state.SkipWithError("no schedule to read");
            break;
        }
        benchmark::DoNotOptimize(schedule->size());
    }
}
BENCHMARK(BM_ReadOneSchedule)->Unit(benchmark::kMicrosecond);

void BM_ParseLocalizationText(benchmark::State& state) {
    const auto text = BenchResources().LoadText("CSV/Localization");
    if (text == nullptr) {
        state.SkipWithError("no Localization table");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CSVReader::Parse(text->Text()).size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text->Text().size()));
}
BENCHMARK(BM_ParseLocalizationText)->Unit(benchmark::kMicrosecond);

}  // namespace
