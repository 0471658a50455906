// One battle played by the bot in the headless program.
#include "game/battle/bot/AutoplayRun.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/EnemyController.h"
#include "game/battle/GameController.h"
#include "game/battle/bot/BattleBot.h"
#include "game/battle/bot/StageStart.h"
#include "game/player/SaveData.h"

namespace {

// Plays one battle without a player and prints its outcome as a JSON line. Run puts the loadout in
// place, fixes the random seed, starts the stage, then alternates one bot step with one engine
// frame until the battle has a result or the frame limit is reached. ScratchCopy and
// SweepLeftovers look after throwaway copies of the data folder, whose names carry the owning
// process id so that a later run can tell abandoned copies from those in use.
constexpr double kStep = 1.0 / 60.0;
// Scratch copies are named "merge-brigade-autoplay-<process id>-<random number>".
constexpr const char* kScratchPrefix = "merge-brigade-autoplay-";
// Copies without a process id are swept once they are this old.
constexpr std::chrono::hours kUnownedAge{1};

// The process id in a scratch copy's name, or nullopt for a name of the older kind.
std::optional<pid_t> OwnerOf(const std::string& name) {
    // The caller must have checked the prefix already. For "merge-brigade-autoplay-4242-99" the
    // rest is "4242-99" and the dash sits at 4, giving owner 4242; a name with just one number has
    // no dash and yields nullopt.
    const std::string rest = name.substr(std::string_view(kScratchPrefix).size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0) {
        return std::nullopt;
    }
    pid_t owner = 0;
    const char* first = rest.data();
    const auto [end, failure] = std::from_chars(first, first + dash, owner);
    // The digits must fill the whole part before the dash, so "42x-7" is refused. Zero and
    // negative ids are refused because kill() would take them as process groups.
    if (failure != std::errc() || end != first + dash || owner <= 0) {
        return std::nullopt;
    }
    return owner;
}

// Signal 0 delivers nothing and just checks that the process exists. A failure other than ESRCH,
// such as EPERM for another user's process, still means that it exists.
bool ProcessRuns(pid_t process) {
    return ::kill(process, 0) == 0 || errno != ESRCH;
}

bool OlderThan(const std::filesystem::path& path, std::chrono::hours age) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    // An unreadable time counts as not old, so the folder is kept.
    return !error && std::filesystem::file_time_type::clock::now() - written > age;
}

}  // namespace

int AutoplayRun::Run(engine::Engine& engine, int stage, std::uint64_t seed,
                     const BotLoadout& loadout, std::ostream& out) {
    if (std::string error; !loadout.Apply(error)) {
        engine::Log::Error("AutoplayRun: " + error);
        return 1;
    }
    // Must be set before the stage starts, and is reset on each way out below so that the seed
    // does not carry over to a later battle.
    GameController::fixedSeed = seed;
    BattleBot::Report report;
    report.stage = stage;
    report.seed = seed;
    // Read after the loadout is applied but before the start, so whatever the start itself takes
    // shows up in the before and after figures.
    if (SaveData::baseData != nullptr) {
        report.goldBefore = SaveData::baseData->curGold;
        report.fuelBefore = SaveData::baseData->curFuel;
    }
    if (!StageStart::Start(stage, 0)) {
        GameController::fixedSeed.reset();
        return 1;
    }
    BattleBot bot(engine);
    int frames = 0;
    while (!bot.Finished() && frames < kFrameLimit) {
        bot.Step();
        // The bot acts first and the frame then advances by a fixed 1/60 s, so the battle does not
        // depend on how fast the machine runs.
        engine.RunFrames(1, kStep);
        ++frames;
    }
    GameController::fixedSeed.reset();
    const GameController* game = GameController::instance;
    if (!bot.Finished() || game == nullptr) {
        engine::Log::Error("AutoplayRun: stage " + std::to_string(stage) + " did not end within " +
                           std::to_string(kFrameLimit) + " frames");
        return 1;
    }
    report.win = game->gameState() == GameController::E_GAMESTATE::E_SUC;
    report.stars = report.win ? game->lastStar() : 0;
    // A lost battle has no finishing time to report, so the elapsed time stands in.
    report.endTime = report.win ? game->endTime : game->elapsedTime;
    report.kills =
        game->enemyController() != nullptr ? game->enemyController()->enemyDestroyCount() : 0;
    if (report.win) {
        report.result = game->lastResultValues();
    }
    report.goldAfter = SaveData::baseData->curGold;
    report.fuelAfter = SaveData::baseData->curFuel;
    out << report.ToJson() << '\n';
    return 0;
}

std::optional<std::filesystem::path> AutoplayRun::ScratchCopy(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    if (error) {
        engine::Log::Error("AutoplayRun: no temporary folder for the data of " + folder.string());
        return std::nullopt;
    }
    SweepLeftovers(temp);
    std::random_device device;
    const fs::path scratch = temp / (std::string(kScratchPrefix) + std::to_string(::getpid()) +
                                     "-" + std::to_string(device()));
    // create_directories also returns false for a folder that already exists, so a name clash is
    // refused instead of mixing two copies.
    if (!fs::create_directories(scratch, error)) {
        engine::Log::Error("AutoplayRun: no scratch folder for the data of " + folder.string());
        return std::nullopt;
    }
    // A data folder that does not exist yet gives an empty scratch folder, not a failure.
    if (fs::exists(folder, error)) {
        fs::copy(folder, scratch, fs::copy_options::recursive, error);
        if (error) {
            // The message is built before the clean-up, which reuses the same error code and would
            // overwrite the reason.
            engine::Log::Error("AutoplayRun: could not copy " + folder.string() + " to " +
                               scratch.string() + ": " + error.message());
            fs::remove_all(scratch, error);
            return std::nullopt;
        }
    }
    return scratch;
}

int AutoplayRun::SweepLeftovers(const std::filesystem::path& temp) {
    namespace fs = std::filesystem;
    std::error_code error;
    int removed = 0;
    for (fs::directory_iterator it(temp, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kScratchPrefix) || !it->is_directory(error)) {
            continue;
        }
        if (const std::optional<pid_t> owner = OwnerOf(name)) {
            // A process id that the system has since given to another program also keeps the
            // folder; it goes in a later sweep once that id is free.
            if (ProcessRuns(*owner)) {
                continue;
            }
        } else if (!OlderThan(it->path(), kUnownedAge)) {
            // A copy from before the folders carried their process: it may still be in use.
            continue;
        }
        std::error_code ignored;
        if (fs::remove_all(it->path(), ignored) > 0) {
            ++removed;
        }
    }
    return removed;
}
