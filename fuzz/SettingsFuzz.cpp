// Fuzzes the settings reader: any text is either merged whole (every key then reads as the
// text, number or true/false it gave) or refused with the earlier values left as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "support/FuzzCheck.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Settings settings;
    settings.Set("server_url", "https://example.invalid");
    settings.Set("timeout_ms", "1500");
    const bool merged = settings.MergeJson(text, "fuzz");

    const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!merged) {
        Check(settings.Get("server_url") == "https://example.invalid");
        Check(settings.GetInt("timeout_ms", 0) == 1500);
        return 0;
    }
    Check(json.is_object());
    for (const auto& [key, value] : json.items()) {
        const std::string expected = value.is_string() ? value.get<std::string>() : value.dump();
        Check(settings.Get(key, "<missing>") == expected);
        (void)settings.GetInt(key, -1);
        Check(settings.Has(key) == !expected.empty());
        const std::string variable = engine::Settings::EnvironmentName(key);
        Check(variable.rfind("MB_", 0) == 0);
    }
    return 0;
}
