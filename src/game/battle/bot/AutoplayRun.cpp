// One battle played by the bot in the headless program.
#include "game/battle/bot/AutoplayRun.h"

#include <random>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/BattleReport.h"
#include "game/battle/EnemyController.h"
#include "game/battle/GameController.h"
#include "game/battle/bot/BattleBot.h"
#include "game/battle/bot/StageStart.h"
#include "game/player/SaveData.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

}  // namespace

int AutoplayRun::Run(engine::Engine& engine, int stage, std::uint64_t seed, std::ostream& out) {
    GameController::fixedSeed = seed;
    BattleBot::Report report;
    report.stage = stage;
    report.seed = seed;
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
    report.endTime = report.win ? game->endTime : game->elapsedTime;
    report.kills =
        game->enemyController() != nullptr ? game->enemyController()->enemyDestroyCount() : 0;
    if (report.win) {
        report.result = game->lastResultValues();
    }
    report.goldAfter = SaveData::baseData->curGold;
    report.fuelAfter = SaveData::baseData->curFuel;
    report.tanks = BattleReport::Current().ToJson();
    out << report.ToJson() << '\n';
    return 0;
}

std::optional<std::filesystem::path> AutoplayRun::ScratchCopy(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::random_device device;
    const fs::path scratch =
        fs::temp_directory_path(error) / ("merge-brigade-autoplay-" + std::to_string(device()));
    if (error || !fs::create_directories(scratch, error)) {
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
