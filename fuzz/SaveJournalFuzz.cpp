// Fuzzes the journal reader the start-up replays after a crash: any bytes are refused or give
// files with plain names, and what it accepts encodes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SaveJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::vector<engine::SaveJournal::File> files;
    std::string why;
    if (!engine::SaveJournal::Decode(bytes, files, why)) {
        return 0;
    }
    for (const auto& file : files) {
        const std::string name = file.path.string();
        if (name.empty() || name.find('/') != std::string::npos || name == "..") {
            __builtin_trap();
        }
    }
    if (engine::SaveJournal::Encode(files) != bytes) {
        __builtin_trap();
    }
    return 0;
}
