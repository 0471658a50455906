// Fuzzes the preferences file reader: any file content loads as values, a recovered backup or
// an empty store, and the store stays usable.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "support/MemoryFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    static const fuzz::MemoryFolder folder("prefs");
    folder.Empty();
    const auto file = folder.Path() / "prefs.json";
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
