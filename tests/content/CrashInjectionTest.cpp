// Crash injection: the program plays a day of the game (a gift claimed, shop offers bought, a
// new shop day) and is killed at its N-th commit point (fsync or rename) for many N; after each
// kill the data folder must hold sound files in the state of some moment between player
// actions, never a half-applied action.
//
// A moment between actions is the start of a frame: every action runs inside one frame. A
// clean run lists (MB_COMMIT_TRACE) how many commit points were made when each frame began;
// killing at the point right after such a count leaves exactly that moment's folder. The folder
// after any other kill must equal one of those.
//
// The brief run (./test) kills at every moment between actions and at every third other point
// of one journey. A longer campaign, killing at every point:
//   MB_CRASH_KILLS=1000 build/asan/tests/mb_tests --gtest_filter='CrashInjection*'
// sweeps the same journey with seeds 1, 2, ... until that many kills were made
// (MB_CRASH_PROGRAM=path runs another copy of merge-brigade; MB_CRASH_FIRST_SEED=S starts at
// seed S, so several campaigns can run side by side).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/SafeFile.h"
#include "engine/platform/SaveJournal.h"
#include "engine/platform/TempFolder.h"
#include "game/player/SaveData.h"

namespace {

namespace fs = std::filesystem;

const fs::path kJourney =
    fs::path(MB_TEST_FIXTURES_DIR) / "content/journeys/gift-and-shop-day.json";

struct Run {
    bool killed = false;
    int status = 0;
};

Run RunGame(const fs::path& data, int seed, std::uint64_t crashAt, const fs::path& trace) {
    std::string command;
    if (crashAt != 0) {
        command += "MB_CRASH_AT_COMMIT_POINT=" + std::to_string(crashAt) + " ";
    }
    if (!trace.empty()) {
        command += "MB_COMMIT_TRACE='" + trace.string() + "' ";
    }
    // A long campaign may run a copy of the program so that rebuilds do not disturb it.
    const char* program = std::getenv("MB_CRASH_PROGRAM");
    command += "exec '" + std::string(program != nullptr ? program : MB_PROGRAM_PATH) +
               "' --headless --seed " + std::to_string(seed) + " --script '" + kJourney.string() +
               "' --data-dir '" + data.string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    Run run;
    run.killed = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                 (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// What the game would read from the folder: each record's text (from its previous copy when a
// crash left only that), and the preferences. A record or prefs.json that does not read back
// makes the folder damaged.
struct Reading {
    std::string state;
    std::string damage;
};

Reading ReadFolder(const fs::path& data) {
    engine::ScopedLogCapture quiet;
    Reading reading;
    if (!engine::SaveJournal::Recover(data)) {
        reading.damage += "the journal could not be played; ";
    }
    for (const char* name : {"BaseData.bin", "InvenData.bin", "ShopData.bin"}) {
        fs::path file = data / name;
        if (!fs::exists(file) && fs::exists(engine::SafeFile::BackupOf(file))) {
            file = engine::SafeFile::BackupOf(file);
        }
        std::string text = "<none>";
        if (fs::exists(file)) {
            std::string why;
            const std::optional<std::string> read = SaveData::ReadDataFile(file, &why);
            if (!read) {
                reading.damage += file.filename().string() + " " + why + "; ";
            }
            text = read.value_or("<damaged>");
        }
        reading.state += std::string(name) + ": " + text + "\n";
    }
    engine::PrefsStore prefs(data / "prefs.json");
    if (prefs.Load() == engine::PrefsStore::LoadStatus::DamagedStartedEmpty) {
        reading.damage += "prefs.json is damaged; ";
    }
    reading.state += "prefs.json: " + prefs.FileText();
    return reading;
}

std::vector<std::uint64_t> TraceOf(const fs::path& trace) {
    std::vector<std::uint64_t> counts;
    std::ifstream in(trace);
    for (std::uint64_t count = 0; in >> count;) {
        counts.push_back(count);
    }
    return counts;
}

struct Figures {
    int kills = 0;
    int damaged = 0;
    int halfApplied = 0;
};

// One sweep: a clean run, then a kill at every commit point of it.
void Sweep(int seed, int maxKills, std::uint64_t stride, Figures& figures) {
    engine::testing::TempFolder scratch;
    const fs::path clean = scratch / "clean";
    const fs::path trace = scratch / "trace.txt";
    ASSERT_EQ(RunGame(clean, seed, 0, trace).status, 0) << "the journey fails without crashes";
    const std::vector<std::uint64_t> boundaries = TraceOf(trace);
    ASSERT_FALSE(boundaries.empty());
    const std::uint64_t total = boundaries.back();
    const std::set<std::uint64_t> atBoundary(boundaries.begin(), boundaries.end());

    std::set<std::string> between = {ReadFolder(clean).state, ReadFolder(scratch / "none").state};
    std::map<std::uint64_t, Reading> afterKill;
    // Kills right after a boundary first: they give the states between actions.
    std::vector<std::uint64_t> order;
    for (const std::uint64_t b : boundaries) {
        order.push_back(b + 1);
    }
    for (std::uint64_t n = 1; n <= total; ++n) {
        if (!atBoundary.contains(n - 1) && n % stride == 0) {
            order.push_back(n);
        }
    }
    for (const std::uint64_t n : order) {
        if (figures.kills >= maxKills || n > total) {
            continue;
        }
        const fs::path data = scratch / ("kill-" + std::to_string(n));
        const Run run = RunGame(data, seed, n, {});
        if (!run.killed) {
            continue;  // this run made fewer commit points (it cannot: the journey is fixed)
        }
        ++figures.kills;
        Reading reading = ReadFolder(data);
        if (!reading.damage.empty()) {
            ++figures.damaged;
            ADD_FAILURE() << "seed " << seed << ", killed at commit point " << n
                          << ": damaged folder: " << reading.damage;
        }
        if (atBoundary.contains(n - 1)) {
            between.insert(reading.state);
        } else {
            afterKill.emplace(n, std::move(reading));
        }
        fs::remove_all(data);
    }
    for (const auto& [n, reading] : afterKill) {
        if (!between.contains(reading.state)) {
            ++figures.halfApplied;
            ADD_FAILURE() << "seed " << seed << ", killed at commit point " << n
                          << ": the folder is between two player actions:\n"
                          << reading.state;
        }
    }
}

TEST(CrashInjectionTest, AKillAtAnyCommitPointLeavesTheFolderBetweenTwoActions) {
    const char* wanted = std::getenv("MB_CRASH_KILLS");
    const int maxKills = wanted != nullptr ? std::atoi(wanted) : 0;
    Figures figures;
    if (maxKills <= 0) {
        Sweep(1, 1 << 30, 3, figures);  // every moment between actions, a third of the rest
    } else {
        const char* first = std::getenv("MB_CRASH_FIRST_SEED");
        const int firstSeed = first != nullptr ? std::atoi(first) : 1;
        for (int seed = firstSeed; figures.kills < maxKills && seed < firstSeed + 1000; ++seed) {
            Sweep(seed, maxKills, 1, figures);
        }
    }
    std::printf("crash injection: %d kills, %d damaged folders, %d half-applied actions\n",
                figures.kills, figures.damaged, figures.halfApplied);
    EXPECT_GT(figures.kills, 0);
}

}  // namespace
