// One shot of a player tank: flies from the tank's cell to its target (or to a point on the
// path for mines and tornadoes), and on touching an enemy deals its damage by the tank's kind.
#pragma once

#include <cstdint>

#include "engine/core/Action.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "game/combat/BulletBase.h"

namespace engine {
class SceneObject;
}  // namespace engine
class EnemyTank;

class MyBullet : public BulletBase {
  public:
    /// Bullet flight speed in world units per second.
    static constexpr float kSpeed = 10.0f;
    /// The tornado's bullet image opacity: the effect is what shows.
    static constexpr float kTornadoOpacity = 0.01f;
    /// The tornado's effect template and sound.
    static constexpr const char* kTornadoEffect = "Effects/fx_tornado";
    static constexpr const char* kTornadoSound =
        "Sound/Effect/BulletFire/23934 spooky wind blow-full";

    /// Told when the bullet hides; the pool moves it back under its bullet area.
    engine::Action<MyBullet*> event_Dead;

    /// The splash child once, switched off; the bullet is then off and free until launched.
    void SetData();
    void Shoot(engine::Transform* targetTrans, std::int32_t bulletDamage,
               TankInfo* tankinfo) override;
    /// Flies to `targetPosition` (world) and stays there as a mine.
    void PlacedMine(engine::Vec3 targetPosition, std::int32_t bulletDamage, TankInfo* tankinfo);
    /// Becomes a tornado at `targetPosition` (world) for the tank's skill value in seconds.
    void SubAttack(engine::Vec3 targetPosition, std::int32_t bulletDamage, TankInfo* tankinfo);
    /// Stops, hands back its tornado effect and laser mover, and goes back to the pool.
    void Hide();
    void OnContactEnter(engine::TriggerArea& own, engine::TriggerArea& other) override;

    engine::FrameTask CoFire();
    engine::FrameTask CoPlacedMine();
    engine::FrameTask CoPlacedTornado();

    [[nodiscard]] bool isSubAttack() const { return bSubAttack; }
    [[nodiscard]] engine::Transform* targetTrans() const;
    [[nodiscard]] engine::SceneObject* laserMoverObj() const { return _laserMoverObj.Get(); }
    [[nodiscard]] engine::SceneObject* subAttackEffect() const { return _subAttackEffect.Get(); }

    /// The local rotation about z that makes the sprite's upper side point from `from` to `to`.
    [[nodiscard]] static float FacingDegrees(engine::Vec2 from, engine::Vec2 to);

  private:
    void CommonSetting(std::int32_t bulletDamage, TankInfo* tankinfo, bool subBullet);
    void StopFlightTasks();
    void PlayFireSound() const;
    /// The cell's world position (the bullet's parent), or the bullet's own without a parent.
    [[nodiscard]] engine::Vec3 CellPosition() const;
    /// A single hit on `enemy`, or a splash around the bullet when the row has a splash range.
    void HitOrSplash(EnemyTank& enemy);
    void StretchBeam();
    /// The beam's mover has finished its run (or was taken for another run since).
    [[nodiscard]] bool LaserRunOver() const;

    engine::Weak<engine::SceneObject> _targetTrans;  // the object whose transform is flown at
    engine::Vec3 _targetPosition;
    engine::Weak<engine::SceneObject> _laserMoverObj;
    engine::Weak<engine::SceneObject> _subAttackEffect;
    bool bSubAttack = false;
    std::uint64_t _laserRun = 0;  // the mover's run this beam started
};
