// What a battle costs headless: one frame of a worst-case battle (15 tanks of mixed kinds at
// the last merge level and fully reinforced, 80 enemies on the path, and every bullet, mine,
// tornado and laser that produces), and a whole 90 s battle played by the bot at the fixed step.
// Both report their frames' 99th percentile and worst frame (p99_us, max_us) in wall time, and
// the same in the thread's own CPU time (cpu_p99_us, cpu_max_us), which a loaded machine's
// preemption does not inflate; the bot battle also counts its frames above 1 ms after the first
// (over_1ms, and cpu_over_1ms).
#include <benchmark/benchmark.h>

#include <time.h>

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

// The CPU time this thread has used, in microseconds.
double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// One frame's cost in wall time and in this thread's CPU time.
struct FrameTimer {
    FrameClock::time_point wall = FrameClock::now();
    double cpu = ThreadCpuMicroseconds();

    void Record(std::vector<double>& walls, std::vector<double>& cpus) const {
        walls.push_back(Microseconds(FrameClock::now() - wall));
        cpus.push_back(ThreadCpuMicroseconds() - cpu);
    }
};

// The 99th percentile and the maximum of `frames` (microseconds), as counters `<prefix>p99_us`
// and `<prefix>max_us`.
void CountFrames(benchmark::State& state, std::vector<double> frames,
                 const std::string& prefix = "") {
    if (frames.empty()) {
        return;
    }
    std::sort(frames.begin(), frames.end());
    const std::size_t p99 = std::min(frames.size() - 1, frames.size() * 99 / 100);
    state.counters[prefix + "p99_us"] = frames[p99];
    state.counters[prefix + "max_us"] = frames.back();
}

// Frames above 1 ms after the first.
double OverOneMillisecond(const std::vector<double>& frames) {
    return static_cast<double>(std::count_if(frames.begin() + (frames.empty() ? 0 : 1),
                                             frames.end(), [](double us) { return us > 1000; }));
}

void BM_WorstCaseBattleFrame(benchmark::State& state) {
    worst_case::Battle battle;
    if (const std::string error = worst_case::Prepare(battle); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> frames;
    std::vector<double> cpuFrames;
    for (auto _ : state) {
        const FrameTimer timer;
        battle.Frame();
        timer.Record(frames, cpuFrames);
        state.PauseTiming();
        worst_case::Sustain();
        state.ResumeTiming();
    }
    CountFrames(state, std::move(frames));
    CountFrames(state, std::move(cpuFrames), "cpu_");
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
    std::vector<double> cpuTimes;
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
        cpuTimes.clear();
        cpuTimes.reserve(6000);
        state.ResumeTiming();
        while (!bot.Finished() && frames < 20000) {
            const FrameTimer timer;
            bot.Step();
            battle->Frame();
            timer.Record(times, cpuTimes);
            ++frames;
        }
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["over_1ms"] = OverOneMillisecond(times);
    state.counters["cpu_over_1ms"] = OverOneMillisecond(cpuTimes);
    CountFrames(state, std::move(times));
    CountFrames(state, std::move(cpuTimes), "cpu_");
}
BENCHMARK(BM_WholeBattleByTheBot)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
