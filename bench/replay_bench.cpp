// What replaying a battle costs in memory: one process plays the same battle again and again
// from its start (as the result popup's replay button does), the bot buying, merging and
// reinforcing for five seconds of each attempt. The scene's figures and the process's memory
// are reported after the first attempt (_start), half-way (_half) and after the last (_end):
// pools fill up over the first attempts, so _half and _end must be alike.
// The time is that of the whole soak, start-up included.
// MB_SOAK_REPLAYS sets the number of attempts (2,000 unless set).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "WorstCaseBattle.h"
#include "game/battle/GameController.h"
#include "game/battle/bot/BattleBot.h"
#include "game/battle/bot/BattleCensus.h"

namespace {

constexpr int kFramesPerAttempt = 300;

int Replays() {
    const char* text = std::getenv("MB_SOAK_REPLAYS");
    const int replays = text != nullptr ? std::atoi(text) : 0;
    return replays > 0 ? replays : 2000;
}

// Resident memory of this process, in megabytes (0 when /proc cannot tell).
double ResidentMegabytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    unsigned long pages = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0) : 0;
}

// Bytes the allocator has handed out and not been given back, in megabytes.
double HeapMegabytes() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void Record(benchmark::State& state, const std::string& suffix, const BattleCensus& census) {
    state.counters["objects" + suffix] = static_cast<double>(census.sceneObjects);
    state.counters["components" + suffix] = static_cast<double>(census.components);
    state.counters["tank_records" + suffix] = static_cast<double>(census.tankRecords);
    state.counters["laser_movers" + suffix] = static_cast<double>(census.laserMovers);
    state.counters["pooled_bullets" + suffix] = static_cast<double>(census.pooledBullets);
    state.counters["rss_mb" + suffix] = ResidentMegabytes();
    state.counters["heap_mb" + suffix] = HeapMegabytes();
}

// One attempt: the bot plays a few seconds, then the battle starts again from the countdown.
bool Attempt(worst_case::Battle& battle, BattleBot& bot) {
    for (int frame = 0; frame < kFramesPerAttempt && !bot.Finished(); ++frame) {
        bot.Step();
        battle.Frame();
    }
    GameController::instance->OnEvent_Retry();
    // The reset takes a few frames; the countdown follows, then play.
    using E_GAMESTATE = GameController::E_GAMESTATE;
    return battle.RunUntil([] {
        return GameController::instance->gameState() == E_GAMESTATE::E_READY;
    }) && battle.RunUntil([] {
        return GameController::instance->gameState() == E_GAMESTATE::E_PLAY;
    });
}

void BM_ReplayedBattles(benchmark::State& state) {
    const int replays = Replays();
    for (auto _ : state) {
        worst_case::Battle battle;
        if (!battle.Start(1)) {
            state.SkipWithError("the battle did not start");
            return;
        }
        auto bot = std::make_unique<BattleBot>(battle.Engine());
        if (!Attempt(battle, *bot)) {
            state.SkipWithError("the battle did not start again");
            return;
        }
        Record(state, "_start", BattleCensus::Take(battle.Engine()));
        for (int replay = 1; replay < replays; ++replay) {
            if (!Attempt(battle, *bot)) {
                state.SkipWithError("a replayed battle did not start");
                return;
            }
            if (replay == replays / 2) {
                Record(state, "_half", BattleCensus::Take(battle.Engine()));
            }
        }
        Record(state, "_end", BattleCensus::Take(battle.Engine()));
        bot.reset();  // before the engine it drives
    }
    state.counters["replays"] = replays;
}
BENCHMARK(BM_ReplayedBattles)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
