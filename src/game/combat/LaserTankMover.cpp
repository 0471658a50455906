// The laser mover: runs backwards around the enemy path, hitting each enemy once per run.
#include "game/combat/LaserTankMover.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/TriggerArea.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/EnemyTank.h"
#include "game/battle/GameController.h"
#include "game/combat/BattlePause.h"
#include "game/combat/TankInfo.h"
#include "game/combat/TankSkillValue.h"
#include "game/ui/Utils.h"

// Moves a beam's end point through the battle and deals the beam's damage on contact. SetMover
// begins a run by resetting the shared state and starting two tasks side by side: one counts the
// run's time, the other moves this object from way point to way point in descending order.
// Contacts during the run hurt enemies through OnContactEnter, which uses the hit list to spare
// those already struck. The run ends in Hide, called by the timer or by the bullet that owns the
// beam.
MB_REGISTER_COMPONENT(LaserTankMover);

namespace {

// Segment lengths below this (local units) count as this long, so the pace stays finite.
constexpr float kMinLength = 1e-4f;
// Share of the reference length covered per second, before the segment factor in CoFollowtheWay is
// applied.
constexpr float kPace = 0.5f;

}  // namespace

void LaserTankMover::SetMover(engine::Transform* target, std::int32_t damage, TankInfo* tankinfo) {
    StopTask("CoTimer");
    StopTask("CoFollowtheWay");
    bDone = false;
    // The number rises with each start, so a beam holding an older number can tell that the mover
    // now runs for another beam.
    ++_runNumber;
    _target = engine::MakeWeak(target != nullptr ? &target->GetObject() : nullptr);
    _damage = damage;
    _tankinfo = tankinfo;
    _elapsedTime = 0;
    _hitList.clear();
    StartTask("CoTimer", CoTimer());
    StartTask("CoFollowtheWay", CoFollowtheWay());
}

void LaserTankMover::Hide() {
    // Both CoTimer and the bullet's own Hide may end the same run; the second call must change
    // nothing.
    if (bDone) {
        return;
    }
    bDone = true;
    StopTask("CoTimer");
    StopTask("CoFollowtheWay");
    GetObject().SetActive(false);
}

engine::FrameTask LaserTankMover::CoTimer() {
    // The run length is the tank's skill value in seconds, read once per run. Paused frames add
    // nothing to the elapsed time.
    _during = CustomUtils::Utils::GetBuffValue(_tankinfo);
    while (true) {
        co_await engine::NextFrame();
        if (IsBattlePaused()) {
            continue;
        }
        _elapsedTime += engine::Time::Delta();
        if (_elapsedTime >= _during) {
            Hide();
            co_return;
        }
    }
}

engine::FrameTask LaserTankMover::CoFollowtheWay() {
    GameController* game = GameController::instance;
    engine::Transform* space = GetTransform().Parent();
    // Without a path the mover stays where it was put, and CoTimer still ends the run.
    if (game == nullptr || game->tras_WayStart() == nullptr) {
        co_return;
    }
    // The way points in the mover's own parent space (the enemies' space, which the battle
    // scene shares with the path): the run moves the mover's local position.
    auto local = [space](const engine::Transform* point) {
        const engine::Vec3 world = point->Position();
        const engine::Vec3 p = space != nullptr ? space->InverseTransformPoint(world) : world;
        return engine::Vec2{p.x, p.y};
    };
    std::vector<engine::Vec2> way;
    for (const engine::Transform* point : game->trans_WayPoint()) {
        if (point != nullptr) {
            way.push_back(local(point));
        }
    }
    if (way.empty()) {
        co_return;
    }
    const int n = static_cast<int>(way.size());
    int k = 0;
    engine::SceneObject* target = _target.Get();
    if (auto* enemy = target != nullptr ? target->GetComponent<EnemyTank>() : nullptr) {
        const int next = enemy->nextWayindex();
        // The run heads for the way point behind the enemy. With four points, next 3 gives 2, next
        // 0 wraps to 3, and a negative next gives 0.
        k = next < 0 ? 0 : (next == 0 ? n - 1 : std::min(next, n) - 1);
    }
    // The factor keeps the pace equal on long and short segments. With a reference of 200 and a
    // segment of 400, factor is 0.5 and progress grows by 0.25 per second, so the segment takes 4
    // seconds, or 100 units per second.
    const float reference = engine::Vec2::Distance(local(game->tras_WayStart()), way[0]);
    engine::Vec2 from = GetTransform().LocalPosition().XY();
    float factor = reference / std::max(engine::Vec2::Distance(from, way[k]), kMinLength);
    float progress = 0;
    while (true) {
        co_await engine::NextFrame();
        if (IsBattlePaused()) {
            continue;
        }
        progress += engine::Time::Delta() * factor * kPace;
        const float t = std::clamp(progress, 0.0f, 1.0f);
        const engine::Vec2 at = t >= 1.0f ? way[k] : from + (way[k] - from) * t;
        GetTransform().SetLocalPosition({at.x, at.y, 0});
        // Exact comparison works because `at` is set to the way point itself once t reaches 1.
        if (at == way[k]) {
            progress = 0;
            from = way[k];
            k = k == 0 ? n - 1 : k - 1;
            factor = reference / std::max(engine::Vec2::Distance(at, way[k]), kMinLength);
        }
    }
}

void LaserTankMover::OnContactEnter(engine::TriggerArea& /*own*/, engine::TriggerArea& other) {
    if (bDone || !other.GetObject().CompareTag("Enemy") ||
        std::find(_hitList.begin(), _hitList.end(), &other) != _hitList.end()) {
        return;
    }
    auto* enemy = other.GetObject().GetComponent<EnemyTank>();
    if (enemy == nullptr || enemy->isDead()) {
        return;
    }
    if (enemy->bFlying() && _tankinfo != nullptr &&
        _tankinfo->tankBaseData.tanktype == TANKTYPE::ENEMY_TERRIER) {
        return;
    }
    enemy->Attacked(_damage, _tankinfo, false);
    _hitList.push_back(&other);
}
