// Fuzzes the preferences file reader: any file content loads as values, a recovered backup or
// an empty store, and the store stays usable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mb-prefs-fuzz-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "prefs.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::PrefsStore store(file);
    store.SetAutoSave(false);
    (void)store.Load();
    store.SetInt("fuzz", 1);
    if (store.GetInt("fuzz") != 1) {
        __builtin_trap();
    }
    return 0;
}
