// The enemy waves: spawning from the pool, counting kills, explosion effects and kill ghosts.
#include "game/battle/EnemyController.h"

#include <string>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutRect.h"
#include "game/battle/EnemyGhost.h"
#include "game/battle/EnemyTank.h"
#include "game/combat/BoomParticle.h"
#include "game/data/ConstValue.h"
#include "game/data/TableController.h"
#include "game/ui/Utils.h"

// Runs the waves of one stage: a schedule keyed by second is loaded, a due wave is spawned monster
// by monster, and kills are counted until they equal the scheduled total. Enemies, explosions and
// ghosts are pooled, so an idle object is looked for before a template is instantiated. A spawned
// enemy gets two handlers, which lead its hits to the explosion pool and its death to the kill
// count and a ghost. SetStageInfo has to run before waves are started and StartGame before kills
// count; ResetGame clears the field and the counts for another attempt.
MB_REGISTER_COMPONENT(EnemyController, [](engine::ComponentFields<EnemyController>& f) {
    f.Add("_enemyTankTemplate", &EnemyController::_enemyTankTemplate)
        .Add("boomEffect", &EnemyController::boomEffect)
        .Add("_enemyGhostTemplate", &EnemyController::_enemyGhostTemplate);
});

void EnemyController::Init() {
    BaseController::Init();
    StartTask("ResetGame", ResetGame());
}

void EnemyController::InitCache() {
    using CustomUtils::Utils;
    // The ghost parent is looked up under the tank canvas, the other two under this object.
    // Without the first no enemy is spawned, without the second no explosion plays, and without
    // the third a kill shows no ghost.
    _trans_EnemyParents = Utils::GetChildByPath(&GetTransform(), {"EnemyParents"});
    _boomEffectParent = Utils::GetChildByPath(&GetTransform(), {"BoomEffectParent"});
    _ghostEffectParent =
        Utils::GetChildByPath(Utils::GetTankCanvasTrans(), {"EnemyController", "GhostParent"});
}

void EnemyController::SetStageInfo(const StageData& stageinfo) {
    _stageInfo = stageinfo;
    // The old schedule and total go before the table check, so a stage without tables has no waves
    // rather than those of the stage before.
    dic_StageMonsterData.clear();
    totalEnemiesCount = 0;
    if (TableController::instance == nullptr || TableController::instance->dataTable == nullptr) {
        engine::Log::Warning("EnemyController: no tables for the enemy schedule");
        return;
    }
    // stageIndex counts from 0 but the table is asked from 1: stageIndex 4 fetches stage 5.
    dic_StageMonsterData = TableController::instance->dataTable->GetStageData(
        _stageInfo.chapter, _stageInfo.stageIndex + 1);
    for (const auto& [second, wave] : dic_StageMonsterData) {
        // Waves of 3 and 5 monsters give 8, the kill count at which EnemyTankDie reports the end.
        totalEnemiesCount += static_cast<std::int32_t>(wave.EnemyArray.size());
    }
}

void EnemyController::StartGame() {
    bPlay = true;
}

engine::FrameTask EnemyController::CreateEnemyTank(int sec) {
    const StageMonsterAppearData* found = dic_StageMonsterData.find(sec);
    if (found == nullptr) {
        co_return;
    }
    // Copied because this task lives on over many frames, while SetStageInfo can clear the map
    // that holds the wave.
    const std::vector<std::int32_t> monsters = found->EnemyArray;
    float waited = 0;
    std::size_t next = 0;
    while (next < monsters.size()) {
        waited += engine::Time::Delta();
        // The first monster waits too, and time beyond 0.1 s is dropped: with frames of 0.04 s a
        // spawn comes on every third frame, 0.12 s apart. A long frame still spawns just one
        // monster of this wave.
        if (waited >= 0.1f) {
            SpawnEnemy(monsters[next]);
            ++next;
            waited = 0;
        }
        co_await engine::NextFrame();
    }
}

void EnemyController::SpawnEnemy(int monsterIndex) {
    if (_trans_EnemyParents == nullptr) {
        return;
    }
    const MonsterData* row =
        TableController::instance != nullptr && TableController::instance->dataTable != nullptr
            ? TableController::instance->dataTable->GetEnemies(monsterIndex)
            : nullptr;
    if (row == nullptr) {
        engine::Log::Error("EnemyController: stage " + std::to_string(_stageInfo.stageIndex + 1) +
                           " schedules monster " + std::to_string(monsterIndex) +
                           ", which the monster table does not have");
        return;
    }

    EnemyTank* enemy = nullptr;
    // Dead enemies stay under this parent and form the pool. Playing ghosts stand here as well, so
    // a child without an EnemyTank is passed over.
    for (std::size_t i = 0; i < _trans_EnemyParents->ChildCount(); ++i) {
        auto* candidate = _trans_EnemyParents->GetChild(i)->GetObject().GetComponent<EnemyTank>();
        if (candidate != nullptr && candidate->isDead()) {
            enemy = candidate;
            break;
        }
    }
    if (enemy == nullptr) {
        engine::SceneObject* made = _enemyTankTemplate != nullptr
                                        ? _enemyTankTemplate->Instantiate(_trans_EnemyParents)
                                        : nullptr;
        enemy = made != nullptr ? made->GetComponent<EnemyTank>() : nullptr;
        if (enemy == nullptr) {
            engine::Log::Error("EnemyController: '" + GetObject().Path() +
                               "' has no enemy template with an EnemyTank");
            if (made != nullptr) {
                // Without this, a template that lacks an EnemyTank would leave one more useless
                // object under the parent at each spawn.
                engine::SceneObject::Destroy(made);
            }
            return;
        }
    }

    engine::Transform& t = enemy->GetTransform();
    // Only a holding place: SetTankData moves the enemy to the way start if there is one.
    t.SetLocalPosition({0, 1000, 0});
    t.SetLocalScale({0.6f, 0.6f, 1});
    enemy->GetObject().SetName("Enemy_" + std::to_string(_enemyCreaetCount));
    if (auto* rect = engine::LayoutRect::Of(enemy->GetObject())) {
        rect->SetSizeDelta(
            {static_cast<float>(ConstValue::TANK_SIZE), static_cast<float>(ConstValue::TANK_SIZE)});
    }
    enemy->Del_EnemyDie.Bind(*this, [this](EnemyTank* dead) { EnemyTankDie(dead); });
    enemy->Del_Attacked.Bind(
        *this, [this](EnemyTank* hit, int attackIndex) { EnemyTankAttacked(hit, attackIndex); });
    // InitTank goes first because it finds the health bar image that SetTankData then fills.
    enemy->InitTank(nullptr);
    enemy->SetTankData(*row, _stageInfo.GetEnemyLevel(monsterIndex), _stageInfo.chapter);
    ++_enemyCreaetCount;
}

// Reached from EnemyTank::Attacked once isDead is already true. A death outside play is ignored as
// a whole: no count, no ghost and no Del_EnemyDied.
void EnemyController::EnemyTankDie(EnemyTank* deadEnemy) {
    if (!bPlay || deadEnemy == nullptr) {
        return;
    }
    ++_enemyDestroyCount;
    Del_EnemyDied(deadEnemy);

    if (_ghostEffectParent != nullptr) {
        // Idle ghosts are the children of this parent, so a new one is made only when the others
        // are all out playing.
        if (_ghostEffectParent->ChildCount() == 0 && _enemyGhostTemplate != nullptr) {
            if (engine::SceneObject* made = _enemyGhostTemplate->Instantiate(_ghostEffectParent)) {
                made->GetTransform().SetLocalScale(engine::Vec3::One());
                if (auto* ghost = made->GetComponent<EnemyGhost>()) {
                    ghost->Init(_stageInfo.chapter, _ghostEffectParent);
                }
            }
        }
        if (_ghostEffectParent->ChildCount() > 0) {
            engine::Transform* first = _ghostEffectParent->GetChild(0);
            if (auto* ghost = first->GetObject().GetComponent<EnemyGhost>()) {
                first->SetPosition(deadEnemy->GetTransform().Position());
                // Leaving the idle parent takes the ghost out of the pool until Hide brings it
                // back, so the next kill cannot pick one that is still playing.
                first->SetParent(_trans_EnemyParents, true);
                ghost->PlayAnim();
            }
        }
    }

    deadEnemy->SetDead();
    // Tested after SetDead, so the last enemy is already switched off when the end is reported.
    // The count rises by one per kill and is zeroed by ResetGame, so it meets the total once per
    // attempt.
    if (_enemyDestroyCount == totalEnemiesCount) {
        Del_GameEnd(true);
    }
}

void EnemyController::EnemyTankAttacked(EnemyTank* enemy, int attackIndex) {
    if (enemy == nullptr || _boomEffectParent == nullptr) {
        return;
    }
    // Explosions are pooled per tank index because each index has its own template; a stopped one
    // of another index would show the wrong effect.
    std::vector<BoomParticle*>& pool = _dic_BoomEffect[attackIndex];
    BoomParticle* effect = nullptr;
    for (BoomParticle* candidate : pool) {
        if (candidate->isStopped()) {
            effect = candidate;
            break;
        }
    }
    if (effect == nullptr) {
        const bool listed = attackIndex >= 0 &&
                            static_cast<std::size_t>(attackIndex) < boomEffect.size() &&
                            boomEffect[static_cast<std::size_t>(attackIndex)] != nullptr;
        if (!listed) {
            engine::Log::Warning("EnemyController: no explosion effect for tank kind " +
                                 std::to_string(attackIndex));
            return;
        }
        engine::SceneObject* made =
            boomEffect[static_cast<std::size_t>(attackIndex)]->Instantiate(_boomEffectParent);
        if (made == nullptr) {
            return;
        }
        made->GetTransform().SetLocalScale({20, 20, 20});
        effect = made->AddComponent<BoomParticle>();
        pool.push_back(effect);
    }
    const engine::Vec3 at = enemy->GetTransform().LocalPosition();
    // The enemy's local x and y are reused under a different parent, so the explosion sits on the
    // enemy only while both parents have the same placement and scale.
    effect->GetTransform().SetLocalPosition({at.x, at.y, -1});
    effect->Play();
}

engine::FrameTask EnemyController::ResetGame() {
    bPlay = false;
    // Waves still spawning belong to the attempt being cleared.
    StopTask("CreateEnemyTank");
    if (_trans_EnemyParents != nullptr) {
        for (std::size_t i = 0; i < _trans_EnemyParents->ChildCount(); ++i) {
            engine::SceneObject& child = _trans_EnemyParents->GetChild(i)->GetObject();
            if (auto* enemy = child.GetComponent<EnemyTank>()) {
                // A damage of -1 removes the enemy without raising its handlers, so no kill is
                // counted and no ghost appears. The object stays under the parent, dead and ready
                // for reuse.
                enemy->Attacked(-1, nullptr, false);
            }
        }
    }
    // Ghosts still playing stand under "EnemyParents"; hiding one moves it back, so they are
    // collected before any moves.
    std::vector<EnemyGhost*> ghosts;
    for (engine::Transform* parent : {_ghostEffectParent, _trans_EnemyParents}) {
        if (parent == nullptr) {
            continue;
        }
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            if (auto* ghost = parent->GetChild(i)->GetObject().GetComponent<EnemyGhost>()) {
                ghosts.push_back(ghost);
            }
        }
    }
    for (EnemyGhost* ghost : ghosts) {
        ghost->Hide();
    }
    _enemyCreaetCount = 0;
    _enemyDestroyCount = 0;
    // The effects stay pooled for the next attempt (forgetting them would leave them in the
    // scene for good); what still plays is cleared.
    for (auto& [kind, pool] : _dic_BoomEffect) {
        for (BoomParticle* effect : pool) {
            if (auto* particle = effect->GetComponent<engine::ParticleEffect>()) {
                particle->Stop(engine::ParticleStop::StopEmittingAndClear);
            }
        }
    }
    co_await engine::NextFrame();
}
