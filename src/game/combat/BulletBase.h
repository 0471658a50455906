// The base of a pooled bullet: free or in use, the firing tank's record, the damage of the shot
// and the splash object.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"

namespace engine {
class Transform;
}
struct TankInfo;
class MyBulletRange;

class BulletBase : public engine::Component, public engine::ContactListener {
  public:
    /// Finds the splash object (the first child) once and switches it off.
    virtual void InitCache();
    /// Launches the bullet at an enemy; nothing in the base.
    virtual void Shoot(engine::Transform* targetTrans, std::int32_t bulletDamage,
                       TankInfo* tankinfo);
    /// Something entered the bullet's trigger area; nothing in the base.
    void OnContactEnter(engine::TriggerArea& own, engine::TriggerArea& other) override;

    /// True while the bullet is free in the pool.
    [[nodiscard]] bool isEnable() const { return _isEnable; }
    [[nodiscard]] TankInfo* tankInfo() const { return _tankInfo; }
    [[nodiscard]] std::int32_t bulletDamage() const { return _bulletDamage; }
    [[nodiscard]] MyBulletRange* bulletRange() const { return _bulletRange; }

  protected:
    bool _bInit = false;  // guard of InitCache; nothing sets it
    bool _isEnable = true;
    TankInfo* _tankInfo = nullptr;
    std::int32_t _bulletDamage = 0;
    MyBulletRange* _bulletRange = nullptr;
};
