// assetgen: draws and synthesises the game's generated assets into the build's asset folder.
//   assetgen --assets <source assets folder> --out <output folder> [--font <file>]... [--threads N]
//   [--verbose]
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "AssetGenerator.h"

// Collects the options in one pass over the arguments, checks that both folders were given, then
// hands everything to the generator. The exit code tells a build step what went wrong: 2 for bad
// usage, 1 when the run reports failure, 0 on success.
int main(int argc, char** argv) {
    assetgen::GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--assets" && hasValue) {
            // Stepping i here consumes the value, so the loop does not read it as an option.
            options.assets = argv[++i];
        } else if (arg == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (arg == "--font" && hasValue) {
            // Repeated fonts add up in command-line order, while a repeated folder option replaces
            // the earlier one.
            options.fonts.emplace_back(argv[++i]);
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--threads" && hasValue) {
            options.threads = std::atoi(argv[++i]);
        } else {
            // An option that needs a value but comes last also lands here, because hasValue is
            // false.
            std::cerr << "assetgen: unknown or incomplete argument \"" << arg << "\"\n"
                      << "usage: assetgen --assets DIR --out DIR [--font FILE]... [--threads N] "
                         "[--verbose]\n";
            return 2;
        }
    }
    if (options.assets.empty() || options.out.empty()) {
        std::cerr << "usage: assetgen --assets DIR --out DIR [--font FILE]... [--threads N] "
                     "[--verbose]\n";
        return 2;
    }
    return assetgen::AssetGenerator(std::move(options)).Run() ? 0 : 1;
}
