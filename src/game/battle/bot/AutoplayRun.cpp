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
#include "game/app/SceneController.h"
#include "game/battle/BattleReport.h"
#include "game/battle/EnemyController.h"
#include "game/battle/GameController.h"
#include "game/battle/bot/BattleBot.h"
#include "game/battle/bot/StageStart.h"
#include "game/data/ConstValue.h"
#include "game/player/SaveData.h"
#include "game/ui/PopupBase.h"
#include "game/ui/PopupController.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
// Frames the world map gets to settle before the next battle starts from it.
constexpr int kSettleFrames = 30;
// More popups than a battle result ever stacks.
constexpr int kPopupLimit = 8;
// Scratch copies are named "merge-brigade-autoplay-<process id>-<random number>".
constexpr const char* kScratchPrefix = "merge-brigade-autoplay-";
// Copies without a process id are swept once they are this old.
constexpr std::chrono::hours kUnownedAge{1};

// The process id in a scratch copy's name, or nullopt for a name of the older kind.
std::optional<pid_t> OwnerOf(const std::string& name) {
    const std::string rest = name.substr(std::string_view(kScratchPrefix).size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0) {
        return std::nullopt;
    }
    pid_t owner = 0;
    const char* first = rest.data();
    const auto [end, failure] = std::from_chars(first, first + dash, owner);
    if (failure != std::errc() || end != first + dash || owner <= 0) {
        return std::nullopt;
    }
    return owner;
}

bool ProcessRuns(pid_t process) {
    return ::kill(process, 0) == 0 || errno != ESRCH;
}

bool OlderThan(const std::filesystem::path& path, std::chrono::hours age) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    return !error && std::filesystem::file_time_type::clock::now() - written > age;
}

}  // namespace

int AutoplayRun::Run(engine::Engine& engine, int stage, std::uint64_t seed,
                     const BotLoadout& loadout, std::ostream& out) {
    if (std::string error; !loadout.Apply(error)) {
        engine::Log::Error("AutoplayRun: " + error);
        return 1;
    }
    const std::optional<BattleBot::Report> report = PlayBattle(engine, stage, seed, 0);
    if (!report) {
        return 1;
    }
    out << report->ToJson() << '\n';
    return 0;
}

std::optional<BattleBot::Report> AutoplayRun::PlayBattle(engine::Engine& engine, int stage,
                                                         std::uint64_t seed, int deck) {
    // A battle after another one goes by the world map, as a player's does.
    int frames = 0;
    if (GameController::instance != nullptr && SceneController::Instance() != nullptr) {
        // The result popup (and a level-up over it) is closed, as its claim button does.
        for (int guard = 0; PopupController::instance != nullptr && guard < kPopupLimit; ++guard) {
            PopupBase* open = PopupController::instance->CurPopupOpen();
            if (open == nullptr) {
                break;
            }
            open->ClosePopup(false);
        }
        SceneController& scenes = *SceneController::Instance();
        // A move asked for while a load is still under way is refused: wait for that load.
        while (scenes._op != nullptr && !scenes._op->IsDone() && frames < kFrameLimit) {
            engine.RunFrames(1, kStep);
            ++frames;
        }
        scenes.MoveScene(ConstValue::SCENENAME::WorldScene);
        while (GameController::instance != nullptr && frames < kFrameLimit) {
            engine.RunFrames(1, kStep);
            ++frames;
        }
        if (GameController::instance != nullptr) {
            engine::Log::Error("AutoplayRun: the world map did not load before stage " +
                               std::to_string(stage));
            return std::nullopt;
        }
        engine.RunFrames(kSettleFrames, kStep);
        while (scenes._op != nullptr && !scenes._op->IsDone() && frames < kFrameLimit) {
            engine.RunFrames(1, kStep);
            ++frames;
        }
    }
    GameController::fixedSeed = seed;
    BattleBot::Report report;
    report.stage = stage;
    report.seed = seed;
    if (SaveData::baseData != nullptr) {
        report.goldBefore = SaveData::baseData->curGold;
        report.fuelBefore = SaveData::baseData->curFuel;
    }
    if (!StageStart::Start(stage, deck)) {
        GameController::fixedSeed.reset();
        return std::nullopt;
    }
    BattleBot bot(engine);
    while (!bot.Finished() && frames < kFrameLimit) {
        bot.Step();
        engine.RunFrames(1, kStep);
        ++frames;
    }
    GameController::fixedSeed.reset();
    const GameController* game = GameController::instance;
    if (!bot.Finished() || game == nullptr) {
        engine::Log::Error("AutoplayRun: stage " + std::to_string(stage) + " did not end within " +
                           std::to_string(kFrameLimit) + " frames");
        return std::nullopt;
    }
    report.win = game->gameState() == GameController::E_GAMESTATE::E_SUC;
    report.stars = report.win ? game->lastStar() : 0;
    report.endTime = report.win ? game->endTime : game->elapsedTime;
    report.kills =
        game->enemyController() != nullptr ? game->enemyController()->enemyDestroyCount() : 0;
    if (report.win) {
        report.result = game->lastResultValues();
    }
    report.goldAfter = SaveData::baseData->curGold;
    report.fuelAfter = SaveData::baseData->curFuel;
    report.tanks = BattleReport::Current().ToJson();
    return report;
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
    if (!fs::create_directories(scratch, error)) {
        engine::Log::Error("AutoplayRun: no scratch folder for the data of " + folder.string());
        return std::nullopt;
    }
    if (fs::exists(folder, error)) {
        fs::copy(folder, scratch, fs::copy_options::recursive, error);
        if (error) {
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
