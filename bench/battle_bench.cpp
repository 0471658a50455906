// What a battle costs headless: one frame of a worst-case battle (15 tanks of mixed kinds at
// the last merge level and fully reinforced, 80 enemies on the path, and every bullet, mine,
// tornado and laser that produces), and a whole 90 s battle played by the bot at the fixed step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "WorstCaseBattle.h"
#include "engine/core/SceneObject.h"
#include "game/battle/EnemyController.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankController.h"
#include "game/battle/bot/BattleBot.h"
#include "game/combat/LaserTankMover.h"
#include "game/combat/MyBullet.h"

namespace {

void BM_WorstCaseBattleFrame(benchmark::State& state) {
    worst_case::Battle battle;
    if (const std::string error = worst_case::Prepare(battle); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        battle.Frame();
        state.PauseTiming();
        worst_case::Sustain();
        state.ResumeTiming();
    }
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
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<worst_case::Battle>();
        if (!battle->Start(20)) {
            state.SkipWithError("the battle did not start");
            return;
        }
        BattleBot bot(battle->Engine());
        frames = 0;
        state.ResumeTiming();
        while (!bot.Finished() && frames < 20000) {
            bot.Step();
            battle->Frame();
            ++frames;
        }
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_WholeBattleByTheBot)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
