// The simulate-campaign command. Each campaign runs in a process of its own (this program with
// --one-run, printing one JSON line per battle) so that several run at once; the first process
// gathers the lines and writes the table and the plot.
#include "game/sim/SimulateCampaign.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/HeadlessMixer.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/FakeClock.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "game/sim/CampaignRun.h"
#include "game/sim/CampaignSummary.h"

namespace {

namespace fs = std::filesystem;

// Plays a batch of campaigns in child processes and reports on their battles. Main parses the
// options and takes one of three paths: a single campaign in this process, a summary of lines
// saved earlier, or a pool of threads that each start children and collect their output. A child
// is this same program with the single-run switch, and its standard output carries one JSON object
// per battle. The last two paths end in Summarise, which turns the text back into battles and
// writes the reports. Engine services are registered as process-wide instances, which is why
// campaigns are kept in separate processes.
struct Arguments {
    std::string profile = "fair";
    int days = 42;
    int stages = 60;
    int runs = 4;
    int jobs = 4;
    std::uint64_t seed = 1;
    bool oneRun = false;
    std::optional<std::string> table;
    std::optional<std::string> plot;
    std::optional<std::string> lines;
    std::vector<std::string> assets;       // asset folders read before the game's own
    std::optional<std::string> summarise;  // a --lines file to summarise instead of playing
};

// Reads options from left to right and stops at the first bad one, with the reason left in error.
// A repeated option overrides the earlier value, except for asset folders, which add up in the
// order given.
std::optional<Arguments> Parse(const std::vector<std::string>& args, std::string& error) {
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Steps i on to the option's value, so the outer loop then passes over it. The reference
        // arg still names the option itself, which keeps later error messages right.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        // Returns nullopt with error set in both failure cases: by value() when the text is
        // missing, and below when it is not a number in range.
        const auto number = [&](long long low, long long high) -> std::optional<long long> {
            const auto text = value();
            if (!text) {
                return std::nullopt;
            }
            try {
                std::size_t used = 0;
                const long long n = std::stoll(*text, &used);
                // stoll stops at the first character it cannot use, so "12x" would pass as 12
                // without the check that the whole text was consumed.
                if (used == text->size() && n >= low && n <= high) {
                    return n;
                }
            } catch (const std::exception&) {
            }
            // Reached by text out of range, by trailing characters, and by the exceptions stoll
            // throws for text without digits or a number too large.
            error = arg + " needs a number from " + std::to_string(low) + " to " +
                    std::to_string(high) + ", not '" + *text + "'";
            return std::nullopt;
        };
        std::optional<long long> n;
        if (arg == "--profile") {
            const auto text = value();
            if (!text) {
                return std::nullopt;
            }
            // Checked here so that a wrong name is reported before a child starts. OneRun and
            // ChildRun build on this check when they use the name.
            if (!CampaignProfile::Named(*text)) {
                error = "no profile '" + *text + "'";
                return std::nullopt;
            }
            parsed.profile = *text;
        } else if (arg == "--days") {
            if (!(n = number(1, 365))) {
                return std::nullopt;
            }
            parsed.days = static_cast<int>(*n);
        } else if (arg == "--stages") {
            if (!(n = number(1, 1000))) {
                return std::nullopt;
            }
            parsed.stages = static_cast<int>(*n);
        } else if (arg == "--runs") {
            if (!(n = number(1, 1000))) {
                return std::nullopt;
            }
            parsed.runs = static_cast<int>(*n);
        } else if (arg == "--jobs") {
            if (!(n = number(1, 64))) {
                return std::nullopt;
            }
            parsed.jobs = static_cast<int>(*n);
        } else if (arg == "--seed") {
            if (!(n = number(0, 1'000'000'000))) {
                return std::nullopt;
            }
            parsed.seed = static_cast<std::uint64_t>(*n);
        } else if (arg == "--table" || arg == "--plot" || arg == "--lines") {
            const auto text = value();
            if (!text) {
                return std::nullopt;
            }
            (arg == "--table"  ? parsed.table
             : arg == "--plot" ? parsed.plot
                               : parsed.lines) = *text;
        } else if (arg == "--assets") {
            const auto text = value();
            if (!text) {
                return std::nullopt;
            }
            parsed.assets.push_back(*text);
        } else if (arg == "--summarise") {
            const auto text = value();
            if (!text) {
                return std::nullopt;
            }
            parsed.summarise = *text;
        } else if (arg == "--one-run") {
            parsed.oneRun = true;
        } else {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
    }
    return parsed;
}

// One campaign in this process, on a new data folder, printing a line per battle.
int OneRun(const Arguments& arguments, std::ostream& out) {
    std::error_code ignored;
    std::random_device device;
    // The name comes from the random device and not from the campaign's seed, so runs sharing a
    // seed still get separate folders.
    const fs::path folder =
        fs::temp_directory_path(ignored) / ("merge-brigade-campaign-" + std::to_string(device()));
    // Deletes the folder on each way out of the function. It is declared before the stores and the
    // engine, so it is destroyed after them, when they no longer use the folder. The overload with
    // an error code keeps remove_all from reporting a file error by throwing out of a destructor.
    struct Removal {
        fs::path path;
        ~Removal() {
            std::error_code ignoredToo;
            fs::remove_all(path, ignoredToo);
        }
    } removal{folder};
    // create_directories returns true only if it made the folder, so a name that already exists
    // ends the run instead of mixing two campaigns' saved data.
    if (!fs::create_directories(folder, ignored) || !engine::DataFolder::Use(folder)) {
        // Messages go to standard error, because the parent reads standard output as battle lines.
        std::fprintf(stderr, "simulate-campaign: no data folder at %s\n", folder.c_str());
        return 1;
    }
    engine::PrefsStore prefs(engine::DataFolder::Path() / engine::DataFolder::kPrefsFileName);
    engine::PrefsStore::SetInstance(&prefs);
    std::vector<fs::path> roots(arguments.assets.begin(), arguments.assets.end());
    roots.emplace_back(MB_SOURCE_ASSETS_DIR);
    roots.emplace_back(MB_BUILD_ASSETS_DIR);
    engine::Resources resources(roots);
    engine::Resources::SetInstance(&resources);
    engine::HeadlessMixer silence;
    engine::Mixer::SetInstance(&silence);
    engine::FakeClock clock(engine::Clock::FromDate(2025, 1, 6));
    // Seeded before the engine is built and the scene loaded, so random numbers drawn from the
    // global generator during start-up follow from the seed too.
    engine::Random::Global().Seed(arguments.seed);
    int status = 0;
    {
        // The inner block ends the engine's life while the prefs, mixer and resources are still
        // registered, so its destructor can still reach them.
        engine::Engine engine;
        if (engine::SceneLoader::LoadNow("IntroScene") == nullptr) {
            status = 1;
        } else {
            // The optional is dereferenced without a test, since Parse turned away --profile
            // values that Named does not know.
            CampaignRun::Settings settings{*CampaignProfile::Named(arguments.profile),
                                           arguments.days, arguments.stages, arguments.seed};
            CampaignRun run(engine, clock, settings);
            if (!run.Play([&out](const CampaignRun::Battle& battle) {
                    // Flushed per battle, so each line gets to the reader as soon as the battle
                    // ends instead of waiting in a buffer.
                    out << battle.ToJson().dump() << '\n' << std::flush;
                })) {
                status = 1;
            }
        }
    }
    // The instances point at locals of this function, so they are cleared before those locals are
    // destroyed.
    engine::Mixer::SetInstance(nullptr);
    engine::PrefsStore::SetInstance(nullptr);
    engine::Resources::SetInstance(nullptr);
    return status;
}

// Wraps text in single quotes for the shell, where a single quote cannot appear inside such
// quotes. Each one closes the quoting, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs one campaign as a child process; its battle lines, or nullopt when it failed.
std::optional<std::vector<std::string>> ChildRun(const std::string& self, const Arguments& a,
                                                 std::uint64_t seed) {
    // The program path and asset folders may hold spaces or quotes and are therefore quoted. The
    // profile is one of the known names and the remaining values are numbers. The run and job
    // counts are not passed on, as a child plays one campaign.
    std::string command = Quote(self) + " simulate-campaign --one-run --profile " + a.profile +
                          " --days " + std::to_string(a.days) + " --stages " +
                          std::to_string(a.stages) + " --seed " + std::to_string(seed);
    for (const std::string& folder : a.assets) {
        command += " --assets " + Quote(folder);
    }
    // Only standard output goes through the pipe; the child's standard error stays connected to
    // this process's own, so its log remains visible.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        // fgets hands over at most 4095 characters at a time, so a longer line arrives in pieces.
        // They are joined until the newline shows up: a 5000-character line takes two reads.
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            lines.push_back(line);
            line.clear();
        }
    }
    // Waits for the child and checks its status. OneRun returns 1 when a battle could not be
    // played, so the lines of a campaign that broke off are dropped rather than summarised as a
    // full one.
    if (::pclose(pipe) != 0) {
        return std::nullopt;
    }
    return lines;
}

// The battle lines of a --lines file, one list per campaign in the order they first appear.
bool ReadLines(const std::string& path, std::vector<std::vector<std::string>>& lines,
               std::ostream& err) {
    std::ifstream in(path);
    if (!in) {
        err << "simulate-campaign: cannot read " << path << '\n';
        return false;
    }
    std::map<int, std::size_t> campaignOf;
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        ++number;
        // The false argument makes a syntax error give a discarded value instead of an exception.
        // An empty line is such an error as well and stops the reading.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        // The order of the tests matters: the const operator[] may only be used for a key that
        // exists, so contains comes first.
        if (line.is_discarded() || !line.is_object() || !line.contains("run") ||
            !line["run"].is_number_integer()) {
            err << "simulate-campaign: " << path << " line " << number
                << " is not a battle line of a campaign\n";
            return false;
        }
        // Run numbers are mapped to positions in lines, and emplace leaves an existing entry
        // alone. Numbers 7, 3, 7 put their lines in lists 0, 1 and 0, so gaps and interleaved
        // campaigns do no harm.
        const auto [found, added] = campaignOf.emplace(line["run"].get<int>(), lines.size());
        if (added) {
            lines.emplace_back();
        }
        lines[found->second].push_back(text);
    }
    return true;
}

// The table (and plot) of campaigns' battle lines; also writes the lines to --lines.
int Summarise(const Arguments& arguments, const std::vector<std::vector<std::string>>& lines,
              std::ostream& out, std::ostream& err) {
    std::vector<std::vector<CampaignRun::Battle>> runs;
    std::ofstream lineFile;
    if (arguments.lines) {
        lineFile.open(*arguments.lines);
    }
    for (std::size_t run = 0; run < lines.size(); ++run) {
        // Added before the lines are looked at, so a campaign without battles still counts as a
        // run in the means.
        runs.emplace_back();
        for (const std::string& text : lines[run]) {
            const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
            if (line.is_discarded()) {
                err << "simulate-campaign: campaign " << run << " printed '" << text << "'\n";
                return 1;
            }
            // Valid JSON can still lack a field or hold the wrong type, which FromJson reports by
            // throwing. That is caught here and reported with the offending text.
            try {
                runs.back().push_back(CampaignRun::Battle::FromJson(line));
            } catch (const nlohmann::json::exception& e) {
                err << "simulate-campaign: campaign " << run << " has a battle line without "
                    << "its fields ('" << text << "'): " << e.what() << '\n';
                return 1;
            }
            if (lineFile.is_open()) {
                // The ordered type keeps the fields in their printed sequence. The run number is
                // the campaign's position, replacing one already there, and is the key ReadLines
                // needs to group the lines again.
                nlohmann::ordered_json tagged = nlohmann::ordered_json::parse(text);
                tagged["run"] = run;
                lineFile << tagged.dump() << '\n';
            }
        }
    }
    const CampaignSummary summary(arguments.profile, runs);
    // Built as text first, so that the output stream and the table file receive the same content
    // from one pass.
    std::ostringstream table;
    summary.WriteTable(table);
    out << table.str();
    if (arguments.table) {
        std::ofstream(*arguments.table) << table.str();
    }
    if (arguments.plot) {
        std::ofstream plot(*arguments.plot);
        summary.WritePlot(plot);
        // A stream that failed to open stays in its failed state through the writes, so this one
        // test covers opening as well as writing.
        if (!plot) {
            err << "simulate-campaign: could not write " << *arguments.plot << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace

// Leaves out the single-run switch, which ChildRun adds when it starts a child.
std::string SimulateCampaign::Usage() {
    return "usage: merge-brigade simulate-campaign [--profile free|fair|frugal|starter] [--days "
           "N]\n"
           "         [--stages N] [--runs N] [--jobs N] [--seed S] [--table FILE.md]\n"
           "         [--plot FILE.svg] [--lines FILE.jsonl] [--assets FOLDER]...\n"
           "       merge-brigade simulate-campaign --summarise FILE.jsonl [--profile P] [--table "
           "FILE.md]\n"
           "         [--plot FILE.svg]   (the table and plot of the campaigns a --lines file "
           "holds)\n";
}

// Returns 2 for bad arguments and 1 when playing, reading or writing fails. The self parameter is
// the program's own path, needed to start the children.
int SimulateCampaign::Main(const std::vector<std::string>& args, const std::string& self,
                           std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<Arguments> arguments = Parse(args, error);
    if (!arguments) {
        err << "simulate-campaign: " << error << '\n' << Usage();
        return 2;
    }
    if (arguments->oneRun) {
        return OneRun(*arguments, out);
    }
    std::vector<std::vector<std::string>> lines;
    if (arguments->summarise) {
        if (!ReadLines(*arguments->summarise, lines, err)) {
            return 1;
        }
        // The saved lines do not say which profile they came from as far as this path is
        // concerned; the profile option only labels the table and plot here.
        return Summarise(*arguments, lines, out, err);
    }
    // Sized before the threads start, so the vector does not move its elements while they write.
    // Each thread fills only the slots of the runs it drew, which needs no lock.
    lines.resize(static_cast<std::size_t>(arguments->runs));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> workers;
    // More threads than campaigns would find nothing to do, so the smaller number is started.
    for (int j = 0; j < std::min(arguments->jobs, arguments->runs); ++j) {
        workers.emplace_back([&] {
            // The atomic counter deals out each run number once, and a thread that finishes early
            // draws the next one. With 4 runs and 2 jobs, a slow run 0 leaves runs 1, 2 and 3 to
            // the other thread.
            for (int run = next++; run < arguments->runs; run = next++) {
                // The seed depends on the run number, not on the thread: a base seed of 5 with 3
                // runs gives 5, 6 and 7 whatever the job count.
                auto got = ChildRun(self, *arguments, arguments->seed + static_cast<unsigned>(run));
                if (!got) {
                    // Only a flag is set, and the thread goes on to its next campaign; the failure
                    // is acted on after the joins.
                    failed = true;
                    continue;
                }
                lines[static_cast<std::size_t>(run)] = std::move(*got);
            }
        });
    }
    // The threads refer to locals of this function, and lines is complete only once they have
    // ended, so the joins come before both the failure test and the summary.
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (failed) {
        err << "simulate-campaign: a campaign of profile " << arguments->profile
            << " failed (see its log above)\n";
        return 1;
    }
    return Summarise(*arguments, lines, out, err);
}
