// One enemy on the battlefield: hit points from its monster row and the stage's level, a walk
// around the closed loop of way points at constant speed with a three-frame walking animation,
// hits from the player's bullets, and the slow, stun and damage-over-time debuffs they leave.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/FrameTask.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Transform.h"
#include "engine/resources/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "game/combat/TankBase.h"
#include "game/data/GameEnums.h"
#include "game/data/MonsterData.h"

class DebuffAttack;

// Design. The walk is one frame task, CoFollowtheWay, that moves the enemy from the start of
// its segment towards the segment's end by a progress p in 0..1; every segment's progress rate
// is scaled by distanceRatio (first segment's length / this segment's length), so every segment
// is walked at the same linear speed. Debuffs are DebuffAttack components on this object, one
// per giving tank, which call back into the handlers bound at the hit that started them.
class EnemyTank : public TankBase {
  public:
    /// Raised when the hit points reach 0 (the kill); does nothing until the waves bind it.
    engine::Action<EnemyTank*> Del_EnemyDie;
    /// Raised on every hit, debuff ticks included, with the attacking tank's table index.
    engine::Action<EnemyTank*, int> Del_Attacked;

    /// How far the image and the hit box of a flying enemy are lifted, in local units.
    static constexpr std::int32_t flyingY = 50;
    /// Canvas units between a creature's visible top and its health bar.
    static constexpr float kHpBarGap = 6;
    /// Seconds per walking-animation frame.
    static constexpr float ANIMATION_FRAME_TIME = 0.15f;

    /// Current slow fraction (0 = none).
    float moveDecreseDebuffValue = 0;
    /// Speed factor of the current path segment.
    float distanceRatio = 1;
    /// Current path speed; 0 stops the enemy.
    float tempSpeed = 0;

    /// The base set-up (image, dead flag), then finds the HP bar "HpBarBG/HpBar".
    void InitTank(TankInfo* tankinfo) override;
    /// Puts the enemy on the path at the start point with the hit points of `level` and the
    /// walking sprites of `monsterInfo.Name` from chapter `chapterNum`'s monster atlas.
    void SetTankData(const MonsterData& monsterInfo, int level, int chapterNum);
    /// A hit of `damage` by the tank `tankinfo`; `bDebuffAtack` for a damage-over-time tick.
    /// `damage` -1 removes the enemy without a kill (no event, no reward). A hit on a dead
    /// enemy changes nothing.
    void Attacked(int damage, TankInfo* tankinfo, bool bDebuffAtack) override;
    /// Destroys every debuff and hides the enemy; it stays in the pool for a later spawn.
    void SetDead();
    /// tempSpeed = BaseSpeed x distanceRatio, less the slow fraction, never below 0; 0 while a
    /// stop is running.
    void SetMoveSpeed();
    /// A stop (stun) debuff has taken hold and not yet ended.
    [[nodiscard]] bool IsStopped() const;

    [[nodiscard]] float CurrentHP() const { return _myHP; }
    [[nodiscard]] float myOriginHP() const { return _myOriginHP; }
    [[nodiscard]] bool bFlying() const { return _monsterInfo.bFlying; }
    /// -1 while walking from the start point to the first way point, else the index of the way
    /// point the current segment leads to.
    [[nodiscard]] int nextWayindex() const;
    [[nodiscard]] const MonsterData& monsterInfo() const { return _monsterInfo; }
    /// The active debuffs by the giving tank's tankUniqIndex.
    [[nodiscard]] const engine::OrderedMap<std::int32_t, DebuffAttack*>& dic_Debuff() const {
        return _dic_Debuff;
    }
    [[nodiscard]] engine::Image* hpBar() const { return _hpBar; }

  private:
    engine::FrameTask CoFollowtheWay();
    /// Starts or restarts the debuff of `tankinfo` after a qualifying hit of `damage`.
    void ApplyDebuff(int damage, TankInfo* tankinfo);
    void OnDebuffDamage(int damage, TankInfo* tankinfo, BULLET_TYPE kind);
    void OnDebuffFinish(std::int32_t giver, BULLET_TYPE kind);
    /// Destroys every debuff component and empties the map.
    void RemoveDebuffs();
    /// Puts the health bar just above the highest visible top of the walking pictures (lifted
    /// by `lift` for a flier): small creatures are drawn low in their picture's box.
    void PlaceHpBar(float lift);

    MonsterData _monsterInfo;
    float _myHP = 0;
    float _myOriginHP = 0;
    engine::Image* _hpBar = nullptr;
    engine::TaskHandle _coFollowtheWay;
    std::array<std::string, 3> _frontMoveArray;
    std::array<std::string, 3> _backMoveArray;
    std::array<std::string, 3> _rightMoveArray;
    std::array<std::string, 3> _leftMoveArray;
    std::shared_ptr<const engine::SpriteAtlas> _monsterAtlas;
    engine::OrderedMap<std::int32_t, DebuffAttack*> _dic_Debuff;
    engine::Transform* _nowWay = nullptr;
    std::int32_t _nextWayindex = 0;
    bool _onFirstStretch = true;
};
