// Fuzzes the Base64 reader the login answer goes through: any text decodes or is refused, and
// what decodes encodes back to text that decodes to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto bytes = engine::Base64::Decode(text);
    if (bytes) {
        const auto again = engine::Base64::Decode(engine::Base64::Encode(*bytes));
        if (!again || *again != *bytes) {
            __builtin_trap();
        }
    }
    return 0;
}
