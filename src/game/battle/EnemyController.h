// The enemy waves of a battle: the stage's schedule turned into enemies on the path, one wave
// step per whole second of play, the pool of enemies, explosion effects and kill ghosts, the
// spawn and kill counts, and the victory report when every scheduled enemy has been killed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/FrameTask.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Transform.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/data/BaseController.h"
#include "game/data/StageData.h"
#include "game/data/StageMonsterAppearData.h"

class BoomParticle;
class EnemyTank;

class EnemyController : public BaseController {
  public:
    using Template = std::shared_ptr<const engine::ObjectTemplate>;

    /// One enemy (carries an EnemyTank); set in the scene.
    Template _enemyTankTemplate;
    /// Explosion effect templates by tank table index; set in the scene.
    std::vector<Template> boomEffect;
    /// The kill ghost (carries an EnemyGhost); set in the scene.
    Template _enemyGhostTemplate;

    /// Raised on every counted kill; does nothing until the battle controller binds it.
    engine::Action<EnemyTank*> Del_EnemyDied;
    /// Raised with true when the last scheduled enemy has been killed.
    engine::Action<bool> Del_GameEnd;

    /// Set by StartGame, cleared by ResetGame; kills count only while it is set.
    bool bPlay = false;
    /// The stage's schedule by second of play.
    engine::OrderedMap<std::int32_t, StageMonsterAppearData> dic_StageMonsterData;
    /// Enemies the schedule holds in all.
    std::int32_t totalEnemiesCount = 0;

    /// InitCache (the parents "EnemyParents", "BoomEffectParent" and "GhostParent"), then
    /// starts ResetGame.
    void Init() override;
    void InitCache() override;
    /// Keeps the stage and loads its schedule; totalEnemiesCount is the number it schedules.
    void SetStageInfo(const StageData& stageinfo);
    /// Play has started: kills count from now on.
    void StartGame();
    /// The wave step of second `sec`: its monsters one after another, at least 0.1 s of scaled
    /// time apart. Start it on this controller under the name "CreateEnemyTank" (ResetGame
    /// stops the unfinished ones).
    engine::FrameTask CreateEnemyTank(int sec);
    /// Clears the battlefield: every enemy removed without reward, ghosts and explosions
    /// stopped, counts 0, kills no longer counted; then waits one frame.
    engine::FrameTask ResetGame();

    [[nodiscard]] std::int16_t enemyDestroyCount() const { return _enemyDestroyCount; }
    [[nodiscard]] std::int16_t enemyCreaetCount() const { return _enemyCreaetCount; }
    [[nodiscard]] const StageData& stageInfo() const { return _stageInfo; }
    [[nodiscard]] engine::Transform* trans_EnemyParents() const { return _trans_EnemyParents; }
    [[nodiscard]] engine::Transform* boomEffectParent() const { return _boomEffectParent; }
    [[nodiscard]] engine::Transform* ghostEffectParent() const { return _ghostEffectParent; }

    /// The handlers every enemy gets as its Del_EnemyDie and Del_Attacked.
    void EnemyTankDie(EnemyTank* deadEnemy);
    void EnemyTankAttacked(EnemyTank* enemy, int attackIndex);

  private:
    /// One enemy of monster `monsterIndex` from the pool (or a new one) onto the path.
    void SpawnEnemy(int monsterIndex);

    std::int16_t _enemyCreaetCount = 0;
    std::int16_t _enemyDestroyCount = 0;
    engine::Transform* _trans_EnemyParents = nullptr;
    engine::Transform* _boomEffectParent = nullptr;
    engine::Transform* _ghostEffectParent = nullptr;
    StageData _stageInfo;
    engine::OrderedMap<std::int32_t, std::vector<BoomParticle*>> _dic_BoomEffect;
};
