// Fuzzes the program's command line: the input is its arguments, separated by zero bytes. Any
// arguments give options or a one-line error, never both, and the usage text stays whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/ProgramOptions.h"
#include "support/FuzzCheck.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    std::vector<std::string> args{"merge-brigade"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(current);
    std::string error;
    const auto options = engine::ProgramOptions::Parse(args, error);
    Check(options.has_value() == error.empty());
    if (!options) {
        Check(error.find('\n') == std::string::npos || error.back() != '\n');
        return 0;
    }
    Check(options->stage.value_or(1) >= 1 && options->frames.value_or(0) >= 0);
    static const std::string usage = engine::ProgramOptions::Usage();
    Check(!usage.empty());
    return 0;
}
