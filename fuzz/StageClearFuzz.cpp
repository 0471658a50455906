// Fuzzes the STAGE_CLEAR reader: any text merges without a crash, the highest stage follows the
// entries read, and what was read writes back to a text that reads to the same entries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/player/StageClearText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    StageClearText::Map map;
    int cleared = 0;
    StageClearText::Merge(text, map, cleared);
    int highest = 0;
    for (const auto& [stage, stars] : map) {
        highest = std::max(highest, stage);
    }
    if (cleared != highest) {
        __builtin_trap();
    }
    const std::string written = StageClearText::Write(map);
    StageClearText::Map again;
    int clearedAgain = 0;
    StageClearText::Merge(written, again, clearedAgain);
    if (StageClearText::Write(again) != written || clearedAgain != cleared ||
        again.size() != map.size()) {
        __builtin_trap();
    }
    return 0;
}
