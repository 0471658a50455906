// What a crash-safe save costs: one SafeFile write, one auto-saved preference change, and
// loading a preferences file of typical size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "BenchFolder.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/SafeFile.h"

namespace {

// A realistic preferences file: settings plus stars for 100 stages.
void FillTypicalPrefs(engine::PrefsStore& store) {
    // With auto-save off, the 103 sets below stay in memory. It is still off on return, so a
    // caller that wants the file written must call Save or switch it back on.
    store.SetAutoSave(false);
    for (int stage = 1; stage <= 100; ++stage) {
        // Star counts cycle through 0 to 3: stage 3 gets 3, stage 4 gets 0.
        store.SetInt("Stage_" + std::to_string(stage) + "_Stars", stage % 4);
    }
    store.SetFloat("MusicVolume", 0.8f);
    store.SetFloat("SoundVolume", 0.6f);
    store.SetString("Language", "en");
}

void BM_SafeFileWrite(benchmark::State& state) {
    BenchFolder folder;
    const std::filesystem::path file = folder.Path() / "save.json";
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        if (!engine::SafeFile::Write(file, text)) {
            state.SkipWithError("SafeFile::Write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// The sizes are in bytes: 4 << 10 is 4096 and 256 << 10 is 262144.
BENCHMARK(BM_SafeFileWrite)->Arg(4 << 10)->Arg(256 << 10)->Unit(benchmark::kMillisecond);

void BM_PrefsAutoSavedChange(benchmark::State& state) {
    BenchFolder folder;
    engine::PrefsStore store(folder.Path() / "prefs.json");
    FillTypicalPrefs(store);
    store.SetAutoSave(true);
    int value = 0;
    for (auto _ : state) {
        // Counting up gives every iteration a value different from the stored one, so each set is
        // a real change.
        store.SetInt("Gold", ++value);
    }
    // Checked once, after the timed loop: changes still pending here mean a write did not go
    // through.
    if (store.HasUnsavedChanges()) {
        state.SkipWithError("auto-save failed");
    }
}
BENCHMARK(BM_PrefsAutoSavedChange)->Unit(benchmark::kMillisecond);

void BM_PrefsLoad(benchmark::State& state) {
    BenchFolder folder;
    engine::PrefsStore store(folder.Path() / "prefs.json");
    FillTypicalPrefs(store);
    if (!store.Save()) {
        state.SkipWithError("Save failed");
        return;
    }
    for (auto _ : state) {
        // A new store each time keeps entries from an earlier load out of this one; its
        // construction and destruction are timed too.
        engine::PrefsStore loaded(folder.Path() / "prefs.json");
        benchmark::DoNotOptimize(loaded.Load());
    }
}
BENCHMARK(BM_PrefsLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
