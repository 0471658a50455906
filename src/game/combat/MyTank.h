// The player tank on the grid: its attack damage and interval from the kind's row, the player's
// level, the merge level, the reinforcements and received buffs, and its own attack cycle.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Math.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Weak.h"
#include "game/combat/BuffData.h"
#include "game/combat/TankBase.h"
#include "game/data/GameEnums.h"
#include "game/data/TankBaseData.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine
class EnemyTank;
class MyBullet;
class TankBlock;
class TankRange;

class MyTank : public TankBase {
  public:
    /// The wind-up before each shot: the body shrinks to this scale over this many seconds.
    static constexpr float kWindUpScale = 0.9f;
    static constexpr float kWindUpSeconds = 0.1f;
    /// The interval timer runs out this many seconds early; the wind-up takes part of it.
    static constexpr float kIntervalLead = 0.2f;
    /// Seconds of unpaused play between two speed boosts, and the boost's speed factor.
    static constexpr float kBoostWait = 10.0f;
    static constexpr float kBoostFactor = 3.0f;

    /// The cells around this tank, sent by the grid; bound to OnEventBuffList for a buff kind.
    engine::Action<const std::vector<TankBlock*>&> Del_BuffList;
    /// Shows (true) or hides the holder's effect of a received buff kind.
    engine::Action<BULLET_TYPE, bool> Del_GetBuff;

    [[nodiscard]] TankInfo* tankinfo() const { return _tankInfo; }
    /// The merge level (0 without a record).
    [[nodiscard]] int tankClass() const;

    /// The base look-up, then the holder's range ("Range") and merge label ("ClassBG/TankClass").
    void InitCache() override;
    /// Stores the record and sets figures, facing, range and label from it (nothing more for
    /// none).
    void InitTank(TankInfo* IntankInfo) override;

    /// Ends the tank's part in combat: tasks, range tasks, kind component, buffs and target.
    virtual void TankDead();
    /// Restarts the attack cycle with fresh figures (the cell calls it when the holder lands).
    virtual void TankReady();
    /// The attack cycle, started by name "CoAttack" (the plain cycle, AttackCycle).
    virtual engine::FrameTask CoAttack();
    /// The range's target callback; nullptr clears the target.
    virtual void GetAttackTaget(EnemyTank* enemyTank);

    /// Recomputes the attack damage and (except for ATTACKSPEED) the interval.
    void RefreshTankData();
    /// One merge level up, and set up again from the same record.
    void UpgradeTank();
    /// Withdraws the buffs this tank gives and forgets those it received.
    void RemoveBuff();
    /// Files this buff tank's buff on every tank in `blockList`.
    void OnEventBuffList(const std::vector<TankBlock*>& blockList);
    /// Tints the body image.
    void SetColor(engine::Color color);
    void ShowRange(bool bInShow);
    /// Told of every enemy death; a tank aiming at it searches again.
    void EnemyTankDead(EnemyTank* deadEnemyTank);
    /// A random world point in the box of two consecutive way points (x, y; z = 0).
    [[nodiscard]] engine::Vec2 GetRandomPointOnWay() const;
    /// Shows the body sprite of a facing; the sprite stays when the atlas lacks it.
    void SetTowardImage(TOWARD tToward);
    /// The speed boost of an ATTACKSPEED tank, started by name "CoAttackSpeedTimer".
    engine::FrameTask CoAttackSpeedTimer();

    // Read access for the HUD and the tests.
    [[nodiscard]] std::int32_t attackDamage() const { return _attackDamage; }
    [[nodiscard]] float attackSpeed() const { return _attackSpeed; }
    [[nodiscard]] TankRange* tankRange() const { return _tankRange; }
    [[nodiscard]] EnemyTank* targetTank() const { return _targetTank.Get(); }
    [[nodiscard]] const std::vector<TankBlock*>& buffTargetTankList() const {
        return _buff_TargetTankList;
    }

    /// Buffs received, by the giver's tankUniqIndex.
    engine::OrderedMap<std::int32_t, std::vector<BuffData>> dic_Buff;

    /// The class a kind's body component must be: the row's tankName without blanks for the
    /// kinds MINE, SATELLITE, REPEAT_ATTACK and WIND, "MyTank" for every other kind.
    [[nodiscard]] static std::string KindClassName(const TankBaseData& row);
    /// A new, unattached tank component of that registered class; nullptr (not logged) when no
    /// tank class is registered under the name.
    [[nodiscard]] static std::unique_ptr<MyTank> CreateByClassName(std::string_view className);

    /// The attack interval for a speed value x: 10.5 - 10 tanh(x / 2500) seconds.
    [[nodiscard]] static float IntervalOf(float speedValue);

  protected:
    /// The plain attack cycle: interval, wind-up, a shot at the target, facing.
    engine::FrameTask AttackCycle();
    /// Called once a frame by an attack cycle: adds the frame's scaled time to `intervalTimer`
    /// (nothing while the battle is paused) and answers true once the attack interval less its
    /// lead has passed; the cycle starts the count over when it acts (a due shot may wait for a
    /// target).
    [[nodiscard]] bool AttackIntervalPassed(float& intervalTimer) const;
    /// The damage of the shot about to be fired at the current target; nullopt fires nothing
    /// (the facing still turns). The plain rule: the attack damage, scaled by distance for
    /// DISTANCE.
    virtual std::optional<std::int32_t> ShotDamage();
    /// Takes a free bullet and puts it at the cell's centre (scale 1), set up; nullptr when
    /// the pool has none.
    [[nodiscard]] ::MyBullet* TakeBullet() const;
    /// The tank's cell (the body's grandparent), or nullptr.
    [[nodiscard]] engine::Transform* CellTransform() const;
    /// Takes a bullet and sends it at `target`.
    void FireAt(EnemyTank& target, std::int32_t damage);
    /// Turns the body toward the target when the angle changed since the last shot.
    void FaceTarget(const EnemyTank& target, float& lastAngle);
    /// The wind-up of every cycle: scale to 0.9 over 0.1 s, wait 0.1 s unpaused or not.
    engine::FrameTask WindUp();
    /// The interval of the player's level of this kind; false when the kind is not owned.
    bool IntervalFromLevel(float& interval) const;
    /// The sprite name of a facing for this kind ("unit_cannon_front").
    [[nodiscard]] std::string SpriteNameOf(TOWARD tToward) const;

    TankInfo* _tankInfo = nullptr;
    std::int32_t _attackDamage = 0;
    float _attackSpeed = 0;
    TankRange* _tankRange = nullptr;
    engine::Weak<EnemyTank> _targetTank;
    engine::Text* _tankClass = nullptr;
    std::vector<TankBlock*> _buff_TargetTankList;
};
