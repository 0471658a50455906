// The battle benchmarks' shared set-up: a started game with a battle in play, and the worst case
// of a battle frame (15 tanks of mixed kinds at the last merge level and fully reinforced, 80
// enemies on the path, and every bullet, mine, tornado and laser that produces).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "QuietLog.h"
#include "engine/audio/ScopedMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/ScopedPrefs.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneLoader.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemyTank.h"
#include "game/battle/GameController.h"
#include "game/battle/MyTankController.h"
#include "game/battle/MyTankParent.h"
#include "game/battle/TankBlock.h"
#include "game/battle/bot/StageStart.h"
#include "game/combat/MyTank.h"
#include "game/combat/TankInfo.h"
#include "game/data/ConstValue.h"
#include "game/player/SaveData.h"

namespace worst_case {

inline constexpr double kStep = 1.0 / 60.0;
inline constexpr std::size_t kEnemies = 80;

// A started game with a battle in play: a fresh data folder, the intro's start-up, then the
// stage started as the program's --stage does.
class Battle {
  public:
    Battle() = default;
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;
    ~Battle() {
        _engine.reset();
        GameController::fixedSeed.reset();
        engine::ObjectTemplate::ClearCache();
    }

    bool Start(int stage, const std::function<void()>& beforeStart = {}) {
        if (!engine::DataFolder::Use(_folder.Path())) {
            return false;
        }
        engine::ObjectTemplate::ClearCache();
        _engine = std::make_unique<engine::Engine>();
        if (engine::SceneLoader::LoadNow("IntroScene") == nullptr) {
            return false;
        }
        if (beforeStart) {
            beforeStart();
        }
        GameController::fixedSeed = 1;
        if (!StageStart::Start(stage, 0)) {
            return false;
        }
        return RunUntil([] {
            return GameController::instance != nullptr &&
                   GameController::instance->gameState() == GameController::E_GAMESTATE::E_PLAY;
        });
    }

    bool RunUntil(const std::function<bool()>& done, int limit = 20000) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) {
                return true;
            }
            _engine->RunFrames(1, kStep);
        }
        return done();
    }
    void Frame() { _engine->RunFrames(1, kStep); }
    [[nodiscard]] engine::Engine& Engine() { return *_engine; }

  private:
    QuietLog _quiet;
    BenchFolder _folder;
    engine::ScopedPrefs _prefs;
    engine::ScopedMixer _mixer;
    std::unique_ptr<engine::Engine> _engine;
};

inline std::vector<EnemyTank*> LivingEnemies(EnemyController& enemies) {
    std::vector<EnemyTank*> living;
    engine::Transform* parents = enemies.trans_EnemyParents();
    for (std::size_t i = 0; i < parents->ChildCount(); ++i) {
        auto* enemy = parents->GetChild(i)->GetObject().GetComponent<EnemyTank>();
        if (enemy != nullptr && enemy->GetObject().ActiveInHierarchy() && !enemy->isDead()) {
            living.push_back(enemy);
        }
    }
    return living;
}

// Keeps exactly `count` enemies walking: a new enemy becomes one that tanks cannot kill (it
// keeps walking from the start point), one beyond the count is taken off again.
inline void KeepEnemies(EnemyController& enemies, std::size_t count) {
    constexpr int kToughHp = 1'000'000'000;
    std::size_t kept = 0;
    for (EnemyTank* enemy : LivingEnemies(enemies)) {
        if (enemy->myOriginHP() >= static_cast<float>(kToughHp)) {
            ++kept;
        }
    }
    for (EnemyTank* enemy : LivingEnemies(enemies)) {
        if (enemy->myOriginHP() >= static_cast<float>(kToughHp)) {
            continue;
        }
        if (kept < count) {
            MonsterData tough = enemy->monsterInfo();
            tough.Hp = kToughHp;
            tough.HP_Increase = 0;
            enemy->SetTankData(tough, 0, enemies.stageInfo().chapter);
            ++kept;
        } else {
            enemy->Attacked(-1, nullptr, false);
        }
    }
}

/// Brings `battle` to the worst case and lets every shot settle into its steady flow; the error
/// when it cannot, else the empty string.
inline std::string Prepare(Battle& battle) {
    // Every kind in the deck (so every kind can be reinforced) and gold for all of it.
    const bool started = battle.Start(60, [] {
        for (int kind = 6; kind < ConstValue::TOTAL_TANK_COUNT; ++kind) {
            SaveData::invenData->AddDeckTank(0, kind);
        }
        (void)SaveData::baseData->SetGold(100'000'000);
    });
    if (!started) {
        return "the battle did not start";
    }
    GameController& game = *GameController::instance;
    MyTankController& grid = *MyTankController::instance;
    EnemyController& enemies = *game.enemyController();
    enemies.totalEnemiesCount = 1'000'000;  // the battle never ends by kills
    for (int i = 0; i < 15; ++i) {
        grid.CreateMyTank(i % ConstValue::TOTAL_TANK_COUNT);
    }
    for (TankBlock* cell : grid.AllBlocks()) {
        if (cell->myTank() == nullptr || cell->myTank()->myTankBody() == nullptr) {
            continue;
        }
        MyTank* tank = cell->myTank()->myTankBody();
        tank->tankinfo()->tankMergeLv = ConstValue::MAX_MERGE - 1;
        tank->UpgradeTank();
        tank->TankReady();
    }
    for (int kind = 0; kind < ConstValue::TOTAL_TANK_COUNT; ++kind) {
        for (std::size_t level = 0; level < ConstValue::ReinforceFee.size(); ++level) {
            game.OnEvent_ReinforceTank(kind);
        }
    }
    // The waves come as the clock starts them; then every shot settles into its steady flow.
    const bool filled = battle.RunUntil([&] {
        KeepEnemies(enemies, kEnemies);
        return LivingEnemies(enemies).size() >= kEnemies;
    });
    if (!filled) {
        return "the waves never brought 80 enemies";
    }
    for (int frame = 0; frame < 300; ++frame) {
        KeepEnemies(enemies, kEnemies);
        battle.Frame();
    }
    return {};
}

/// After a frame: keeps the worst case going (80 enemies, and a clock that never runs out).
inline void Sustain() {
    GameController& game = *GameController::instance;
    KeepEnemies(*game.enemyController(), kEnemies);
    if (game.elapsedTime > ConstValue::PLAYTIME - 5) {
        game.elapsedTime = ConstValue::PLAYTIME_STEP_3 + 1;  // a second without waves
    }
}

}  // namespace worst_case
