// The pooled bullet's base: the splash object look-up.
#include "game/combat/BulletBase.h"

#include "engine/core/SceneObject.h"
#include "game/combat/MyBulletRange.h"

// Looks for the splash component on the first child, prepares it and switches its object off.
// Without a child or that component the pointer stays null and both steps are skipped. Shoot and
// the contact handler do nothing until a subclass overrides them.
void BulletBase::InitCache() {
    if (!_bInit) {
        engine::Transform* first =
            GetTransform().ChildCount() > 0 ? GetTransform().GetChild(0) : nullptr;
        _bulletRange =
            first != nullptr ? first->GetObject().GetComponent<MyBulletRange>() : nullptr;
        if (_bulletRange != nullptr) {
            _bulletRange->InitCache();
        }
    }
    if (_bulletRange != nullptr) {
        _bulletRange->GetObject().SetActive(false);
    }
}

void BulletBase::Shoot(engine::Transform* /*targetTrans*/, std::int32_t /*bulletDamage*/,
                       TankInfo* /*tankinfo*/) {}

void BulletBase::OnContactEnter(engine::TriggerArea& /*own*/, engine::TriggerArea& /*other*/) {}
