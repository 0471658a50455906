// The wind tank: the plain attack cycle plus a tornado on the path every Skill_First seconds.
#include "game/combat/WindTank.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/combat/BattlePause.h"
#include "game/combat/MyBullet.h"
#include "game/combat/TankInfo.h"

// TankReady runs two tasks side by side: the inherited attack cycle and a timer that sends a
// bullet to a random point on the way. Both are stopped before the data is refreshed and they
// start again, so a repeated call does not double them.
MB_REGISTER_COMPONENT(WindTank);

void WindTank::InitCache() {
    MyTank::InitCache();
}

void WindTank::TankDead() {
    MyTank::TankDead();
}

void WindTank::TankReady() {
    StopTask("CoAttack");
    StopTask("CoSubAttack");
    RefreshTankData();
    StartTask("CoAttack", CoAttack());
    StartTask("CoSubAttack", CoSubAttack());
}

engine::FrameTask WindTank::CoAttack() {
    return AttackCycle();
}

engine::FrameTask WindTank::CoSubAttack() {
    // Read once, so a changed interval takes effect only when the task is restarted.
    const float every = _tankInfo != nullptr ? _tankInfo->tankBaseData.Skill_First : 0.0f;
    // Written as a negation so that NaN is refused too.
    if (!(every > 0)) {
        // A tornado every frame would fill the path and the pool without end.
        engine::Log::Warning("WindTank on '" + GetObject().Path() +
                             "': Skill_First is not a positive number of seconds; no tornadoes");
        co_return;
    }
    float timer = 0;
    while (true) {
        co_await engine::NextFrame();
        if (IsBattlePaused()) {
            continue;
        }
        timer += engine::Time::Delta();
        if (timer < every) {
            continue;
        }
        // Reset even when no bullet is available, so that turn is lost; any overshoot is dropped
        // as well.
        timer = 0;
        if (::MyBullet* bullet = TakeBullet()) {
            const engine::Vec2 point = GetRandomPointOnWay();
            bullet->SubAttack(engine::Vec3(point), _attackDamage, _tankInfo);
        }
    }
}
