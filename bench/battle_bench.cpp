// What a battle costs headless: one frame of a worst-case battle (15 tanks of mixed kinds at
// the last merge level and fully reinforced, 80 enemies on the path, and every bullet, mine,
// tornado and laser that produces), and a whole 90 s battle played by the bot at the fixed step.
// Both report their frames' 99th percentile and worst frame (p99_us, max_us); the bot battle
// also counts its frames above 1 ms after the first (over_1ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "WorstCaseBattle.h"
#include "engine/core/SceneObject.h"
#include "game/battle/EnemyController.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankController.h"
#include "game/battle/bot/BattleBot.h"
#include "game/combat/LaserTankMover.h"
#include "game/combat/MyBullet.h"

namespace {

using FrameClock = std::chrono::steady_clock;

double Microseconds(FrameClock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

// The 99th percentile and the maximum of `frames` (microseconds), as counters.
void CountFrames(benchmark::State& state, std::vector<double> frames) {
    if (frames.empty()) {
        return;
    }
    std::sort(frames.begin(), frames.end());
    const std::size_t p99 = std::min(frames.size() - 1, frames.size() * 99 / 100);
    state.counters["p99_us"] = frames[p99];
    state.counters["max_us"] = frames.back();
}

void BM_WorstCaseBattleFrame(benchmark::State& state) {
    worst_case::Battle battle;
    if (const std::string error = worst_case::Prepare(battle); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = FrameClock::now();
        battle.Frame();
        frames.push_back(Microseconds(FrameClock::now() - start));
        state.PauseTiming();
        worst_case::Sustain();
        state.ResumeTiming();
    }
    CountFrames(state, std::move(frames));
    EnemyController& enemies = *GameController::instance->enemyController();
    state.counters["enemies"] = static_cast<double>(worst_case::LivingEnemies(enemies).size());
    // Bullets and mines in flight or lying on the path are the pooled bullets handed out.
    int bullets = 0;
    for (const MyBullet* bullet :
         engine::SceneObject::Find("MainCanvas")->GetComponentsInChildren<MyBullet>(true)) {
        bullets += bullet->isEnable() ? 0 : 1;
    }
    int lasers = 0;
    for (engine::SceneObject* mover : MyTankController::instance->laserMoverList) {
        const auto* laser = mover->GetComponent<LaserTankMover>();
        lasers += laser != nullptr && !laser->bDone ? 1 : 0;
    }
    state.counters["bullets"] = bullets;
    state.counters["lasers"] = lasers;
}
BENCHMARK(BM_WorstCaseBattleFrame)->Unit(benchmark::kMicrosecond);

// Stage 20 outlasts the bot: the battle runs its full 90 s (about 5600 frames with the
// countdown) before the result.
void BM_WholeBattleByTheBot(benchmark::State& state) {
    int frames = 0;
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<worst_case::Battle>();
        if (!battle->Start(20)) {
            state.SkipWithError("the battle did not start");
            return;
        }
        BattleBot bot(battle->Engine());
        frames = 0;
        times.clear();
        times.reserve(6000);
        state.ResumeTiming();
        while (!bot.Finished() && frames < 20000) {
            const auto start = FrameClock::now();
            bot.Step();
            battle->Frame();
            times.push_back(Microseconds(FrameClock::now() - start));
            ++frames;
        }
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["over_1ms"] = static_cast<double>(std::count_if(
        times.begin() + (times.empty() ? 0 : 1), times.end(), [](double us) { return us > 1000; }));
    CountFrames(state, std::move(times));
}
BENCHMARK(BM_WholeBattleByTheBot)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
