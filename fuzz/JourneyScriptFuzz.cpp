// Fuzzes the journey reader (`merge-brigade --script FILE`): any text gives a journey or one
// error naming the journey, never both; the steps' counts and times are never negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/app/JourneyScript.h"
#include "support/FuzzCheck.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = JourneyScript::Parse(text, "fuzz.json", error);
    Check(script.has_value() == error.empty());
    if (!script) {
        Check(error.find("'fuzz.json'") != std::string::npos);
        return 0;
    }
    for (const JourneyStep& step : script->steps) {
        Check(!step.what.empty() && step.seconds >= 0 && step.steps >= 1);
    }
    // The calendar reader on its own: a moment with seconds is the same minute without them.
    if (text.size() == 19 && JourneyScript::ParseTime(text)) {
        Check(JourneyScript::ParseTime(text.substr(0, 16)).has_value());
    }
    return 0;
}
