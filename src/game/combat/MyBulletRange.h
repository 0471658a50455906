// The splash circle of a bullet: every enemy inside it takes the bullet's damage at once.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"

namespace engine {
class CircleArea;
}
struct TankInfo;
class EnemyTank;

class MyBulletRange : public engine::Component, public engine::ContactListener {
  public:
    static constexpr std::int32_t BASE_RANGE = 50;  // not used

    /// Finds the circle area on this object.
    void InitCache();
    /// Sets the radius (local units), switches the splash on and deals it at once.
    void AttackEnemy(TankInfo* tankinfo, std::int32_t damage, float range);
    /// Hits every enemy the circle overlaps (by the row's flying rules), then switches off.
    void SearchEnemy();
    void OnContactEnter(engine::TriggerArea& own, engine::TriggerArea& other) override;

    /// The damage `enemy` takes from this splash, with the flying bonus of AIR_ADD.
    [[nodiscard]] static std::int32_t DamageFor(const TankInfo& tankinfo, const EnemyTank& enemy,
                                                std::int32_t damage);
    /// False for a flying enemy when the tank's type is NONE or ENEMY_TERRIER.
    [[nodiscard]] static bool SplashReaches(const TankInfo& tankinfo, const EnemyTank& enemy);

    [[nodiscard]] engine::CircleArea* circleRange() const { return _circleRange; }

  private:
    engine::CircleArea* _circleRange = nullptr;
    std::int32_t _damage = 0;
    TankInfo* _tankinfo = nullptr;
};
