// Parsing the program's options.
#include "engine/platform/ProgramOptions.h"

#include <charconv>

namespace engine {
namespace {

// Turns an argument list into a ProgramOptions, or into nullopt and a one-line message at the
// first bad argument. Parse walks the list from left to right, an option with a value consuming
// the argument after it, and the helpers here turn text into numbers, lists and sizes. Options
// that depend on each other are checked after the walk, so their order on the command line does
// not matter. A number must use up its whole text and fit its type: "12x", "+5", " 5" and an empty
// text are refused.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Whole numbers of 0 or more separated by commas, at least one.
bool ParseNumberList(const std::string& text, std::vector<int>& out) {
    out.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        int number = 0;
        // With no comma left, npos - start is still at least the length of the rest, so substr
        // takes everything to the end. For "1,2" the pieces are "1" and "2"; "1," ends with an
        // empty piece, which ParseNumber refuses, as it does the middle of "1,,2".
        if (!ParseNumber(text.substr(start, comma - start), number) || number < 0) {
            // Numbers already stored are dropped, so a failed parse leaves an empty list and not
            // the first part of one.
            out.clear();
            return false;
        }
        out.push_back(number);
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
}

// "W x H" written as "540x960", both sides 1 or more.
bool ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    // "540x960" splits at index 3 into 540 and 960; "540x960x2" fails because "960x2" is not used
    // up whole. The npos test comes first because x + 1 would otherwise wrap to 0. The width may
    // already be written when the height fails, so both sides count only when this returns true.
    return x != std::string::npos && ParseNumber(text.substr(0, x), width) &&
           ParseNumber(text.substr(x + 1), height) && width > 0 && height > 0;
}

}  // namespace

std::optional<ProgramOptions> ProgramOptions::Parse(const std::vector<std::string>& args,
                                                    std::string& error) {
    ProgramOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Captures i by reference, so taking a value also moves the loop past it. The next
        // argument is taken whatever it looks like: "--scene --headless" names a scene
        // "--headless" and leaves headless off. The pointer refers into args, and null means that
        // error is already set.
        const auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only sets a flag: the arguments after it are still parsed, so "--help --bogus" ends
            // in an error.
            options.help = true;
        } else if (arg == "--frames") {
            const std::string* v = value("--frames");
            int frames = 0;
            if (v == nullptr) {
                return std::nullopt;
            }
            if (!ParseNumber(*v, frames) || frames < 0) {
                error = "--frames needs a whole number of 0 or more, not '" + *v + "'";
                return std::nullopt;
            }
            options.frames = frames;
        } else if (arg == "--seed") {
            const std::string* v = value("--seed");
            std::uint64_t seed = 0;
            if (v == nullptr) {
                return std::nullopt;
            }
            // No range check is needed: from_chars takes no minus sign for an unsigned type, so
            // "-1" fails here already.
            if (!ParseNumber(*v, seed)) {
                error = "--seed needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--stage") {
            const std::string* v = value("--stage");
            int stage = 0;
            if (v == nullptr) {
                return std::nullopt;
            }
            if (!ParseNumber(*v, stage) || stage < 1) {
                error = "--stage needs a stage number of 1 or more, not '" + *v + "'";
                return std::nullopt;
            }
            options.stage = stage;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--deck") {
            const std::string* v = value("--deck");
            if (v == nullptr) {
                return std::nullopt;
            }
            // Parses straight into the options; the list is cleared first, so a second --deck
            // replaces the first instead of adding to it.
            if (!ParseNumberList(*v, options.deck)) {
                error = "--deck needs tank kinds separated by commas, such as 0,1,2,3,4,5, not '" +
                        *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--tank-level") {
            const std::string* v = value("--tank-level");
            int level = 0;
            if (v == nullptr) {
                return std::nullopt;
            }
            if (!ParseNumber(*v, level) || level < 1) {
                error = "--tank-level needs a level of 1 or more, not '" + *v + "'";
                return std::nullopt;
            }
            options.tankLevel = level;
        } else if (arg == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (v == nullptr) {
                return std::nullopt;
            }
            options.dataDir = *v;
        } else if (arg == "--scene") {
            const std::string* v = value("--scene");
            if (v == nullptr) {
                return std::nullopt;
            }
            options.scene = *v;
        } else if (arg == "--screenshot") {
            const std::string* v = value("--screenshot");
            if (v == nullptr) {
                return std::nullopt;
            }
            options.screenshot = *v;
        } else if (arg == "--window") {
            const std::string* v = value("--window");
            if (v == nullptr) {
                return std::nullopt;
            }
            if (!ParseSize(*v, options.windowWidth, options.windowHeight)) {
                error = "--window needs a size in pixels such as 540x960, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--popup") {
            const std::string* v = value("--popup");
            if (v == nullptr) {
                return std::nullopt;
            }
            options.popup = *v;
        } else if (arg == "--script") {
            const std::string* v = value("--script");
            if (v == nullptr) {
                return std::nullopt;
            }
            options.script = *v;
        } else if (arg == "--assets") {
            const std::string* v = value("--assets");
            if (v == nullptr) {
                return std::nullopt;
            }
            // Repeats add up in command-line order, where a repeated --scene or --popup keeps the
            // last value.
            options.assetRoots.push_back(*v);
        } else if (!arg.empty() && arg[0] != '-' && options.command.empty()) {
            // The first bare word becomes the command, whatever it says. A second bare word, an
            // empty argument or an unknown dash option falls through to the error below.
            options.command = arg;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    if (options.autoplay && !options.stage) {
        error = "--autoplay needs --stage N";
        return std::nullopt;
    }
    // An empty deck means --deck was not given, since ParseNumberList accepts no list without a
    // number.
    if (!options.autoplay && (!options.deck.empty() || options.tankLevel)) {
        error = "--deck and --tank-level choose the bot's tanks: they need --autoplay";
        return std::nullopt;
    }
    // --deck and --tank-level need no mention: the check above lets them through only with
    // --autoplay, which is refused here.
    if (options.script && (options.autoplay || options.stage)) {
        error = "--script plays its own journey: no --stage or --autoplay with it";
        return std::nullopt;
    }
    return options;
}

// Written by hand, so an option added to Parse has to be added here too. Parse does not fill in
// the 60 frames named for --screenshot: frames stays unset, which lets the caller tell it from
// "--frames 60".
std::string ProgramOptions::Usage() {
    return "usage: merge-brigade [command] [options]\n"
           "commands:\n"
           "  (none)              the game\n"
           "  validate-data       check every table and enemy schedule; exit 1 on any problem\n"
           "options:\n"
           "  --headless          run without a window (fixed 1/60 s steps)\n"
           "  --frames N          run N frames, then exit\n"
           "  --seed S            seed the random generator\n"
           "  --data-dir DIR      where saves and preferences live\n"
           "  --stage N           start the battle of stage N (from 1) with deck 0\n"
           "  --autoplay          with --stage: the bot plays the battle and prints its result\n"
           "                      as one JSON line\n"
           "  --deck K,K,K,K,K,K  with --autoplay: the six tank kinds of deck 0, all owned\n"
           "  --tank-level N      with --autoplay: every tank kind at upgrade level N\n"
           "  --scene NAME        start in this scene (default IntroScene)\n"
           "  --screenshot F.png  draw the scene offscreen after --frames (default 60) frames\n"
           "                      into a PNG, then exit\n"
           "  --window WxH        the window (or the screenshot) W x H pixels, such as 540x960\n"
           "  --popup KIND        open the popup KIND (a popup kind such as Shop) once started\n"
           "  --script FILE       play the journey of input steps in FILE (JSON), then exit;\n"
           "                      exit 1 at the first step that fails\n"
           "  --assets DIR        look for resources in DIR first (repeatable)\n"
           "  --help              this text\n";
}

}  // namespace engine
