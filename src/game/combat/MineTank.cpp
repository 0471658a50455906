// The mine tank: one mine per interval at a random point of the path, with or without enemies.
#include "game/combat/MineTank.h"

#include "engine/anim/ScaleTween.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/combat/MyBullet.h"

MB_REGISTER_COMPONENT(MineTank);

engine::FrameTask MineTank::CoAttack() {
    float intervalTimer = 0;
    while (true) {
        co_await engine::NextFrame();
        if (!AttackIntervalPassed(intervalTimer)) {
            continue;
        }
        intervalTimer = 0;
        co_await WindUp();
        if (::MyBullet* bullet = TakeBullet()) {
            const engine::Vec2 point = GetRandomPointOnWay();
            bullet->PlacedMine(engine::Vec3(point), _attackDamage, _tankInfo);
        }
        engine::ScaleTween::ScaleTo(GetObject(), engine::Vec3::One(), kWindUpSeconds);
    }
}
