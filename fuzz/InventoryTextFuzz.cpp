// Fuzzes the inventory text reader: any text reads as an inventory or as "not one" without a
// crash, and whatever was read writes back to a text that reads to the same inventory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/player/InvenDataText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto contents = InvenDataText::Parse(text, "fuzz");
    if (!contents) {
        return 0;
    }
    const std::string written =
        InvenDataText::Write(contents->version, contents->tanklist, contents->decklist);
    const auto again = InvenDataText::Parse(written, "fuzz");
    if (!again || again->version != contents->version ||
        InvenDataText::Write(again->version, again->tanklist, again->decklist) != written) {
        __builtin_trap();
    }
    return 0;
}
