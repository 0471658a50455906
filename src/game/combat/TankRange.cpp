// Target search of a player tank: twice a second over the enemies inside its circle.
#include "game/combat/TankRange.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/CircleArea.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "game/battle/EnemyTank.h"

// Two named tasks hand over to each other here. The search gathers the enemy areas touching the
// circle, lets the row's first priority pick one and reports it through Del_SetTarget. In
// one-target mode it then ends and starts the watch, which keeps the stored target until it finds
// it dead or outside the circle, then clears it and starts the search again. In other modes the
// search keeps choosing anew on every pass. InitRange has to supply the row and the radius first,
// since both the choice and the reach depend on them.
MB_REGISTER_COMPONENT(TankRange);

namespace {

constexpr float kShownOpacity = 0.2f;
constexpr float kHiddenOpacity = 0.01f;

// Gives nullptr both for a null area and for an object without an EnemyTank, so callers need only
// one test.
EnemyTank* EnemyOf(const engine::TriggerArea* area) {
    return area != nullptr ? area->GetObject().GetComponent<EnemyTank>() : nullptr;
}

}  // namespace

void TankRange::Awake() {
    CacheParts();
}

// Awake, InitRange and ShowRange all come through here, so it does not matter which runs first.
// The lookup is done once even if a part is missing; the pointer then stays null, which is why
// users of the parts test them.
void TankRange::CacheParts() {
    if (_cached) {
        return;
    }
    _cached = true;
    _circleCollider = GetComponent<engine::CircleArea>();
    _image = GetComponent<engine::Image>();
}

void TankRange::InitRange(const TankBaseData& tankBaseData) {
    CacheParts();
    _tankBaseData = tankBaseData;
    const auto range = static_cast<float>(_tankBaseData.baseRange);
    if (_image != nullptr) {
        if (engine::LayoutRect* rect = _image->Rect()) {
            // The rect takes a full width and the circle a radius: a baseRange of 150 gives a 300
            // x 300 image over a circle of radius 150.
            rect->SetSize({2 * range, 2 * range});
        }
    }
    if (_circleCollider != nullptr) {
        _circleCollider->SetRadius(range);
    }
}

void TankRange::ShowRange(bool bInShow) {
    CacheParts();
    if (_image != nullptr) {
        _image->SetColor({1, 1, 1, bInShow ? kShownOpacity : kHiddenOpacity});
    }
}

void TankRange::SearchTarget() {
    // Cleared without a callback, so the listener is told nothing until the new search reports.
    _targetTank = {};
    // A second call while a search runs restarts it: one search task per range at most.
    StopSearchTarget();
    StartTask("CoSearchTarget", CoSearchTarget());
}

void TankRange::StopSearchTarget() {
    StopTask("CoSearchTarget");
}

void TankRange::StopCheckTarget() {
    StopTask("CoCheckTarget");
}

void TankRange::CollectCandidates(std::vector<engine::TriggerArea*>& candidates) const {
    candidates.clear();
    // A circle outside the physics world leaves the list empty, which the search treats as no
    // enemy in reach.
    if (_circleCollider == nullptr || !_circleCollider->InWorld()) {
        return;
    }
    engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    if (world == nullptr) {
        return;
    }
    for (engine::TriggerArea* area : world->Overlap(*_circleCollider)) {
        if (EnemyOf(area) != nullptr) {
            candidates.push_back(area);
        }
    }
}

EnemyTank* TankRange::Choose(const std::vector<engine::TriggerArea*>& candidates) const {
    engine::SceneObject* chosen = nullptr;
    // There is no default: a value outside these six leaves `chosen` null and counts as no target.
    // The CUR rules pass true to compare current hit points, the BASE rules false to compare the
    // original ones.
    switch (_tankBaseData.PriorityTargetA) {
        case E_TARGET_TYPE::NEAREST:
            chosen = GetNearestTarget(candidates);
            break;
        case E_TARGET_TYPE::FARTHEST:
            chosen = GetFarthestTarget(candidates);
            break;
        case E_TARGET_TYPE::CUR_LOW_HP:
            chosen = Get_LowHP_Target(candidates, true);
            break;
        case E_TARGET_TYPE::BASE_LOW_HP:
            chosen = Get_LowHP_Target(candidates, false);
            break;
        case E_TARGET_TYPE::CUR_HIGH_HP:
            chosen = Get_HighHP_Target(candidates, true);
            break;
        case E_TARGET_TYPE::BASE_HIGH_HP:
            chosen = Get_HighHP_Target(candidates, false);
            break;
    }
    return chosen != nullptr ? chosen->GetComponent<EnemyTank>() : nullptr;
}

engine::FrameTask TankRange::CoSearchTarget() {
    maxDistancetoTarget = 0;
    std::vector<engine::TriggerArea*> candidates;
    while (true) {
        // Refilled on every pass, because areas found before the wait may no longer exist after
        // it; only the vector's storage is reused.
        CollectCandidates(candidates);
        if (EnemyTank* enemy = Choose(candidates)) {
            _targetTank = engine::MakeWeak(enemy);
            maxDistancetoTarget = _circleCollider != nullptr ? _circleCollider->Radius() : 0;
            Del_SetTarget(enemy);
            if (_tankBaseData.SearchingTarget == SERCHING_TARGET::ONE_TARGET) {
                // An earlier watch is ended before the new one is started a frame later, and this
                // search then returns, so the choice stays fixed while the watch runs.
                StopCheckTarget();
                co_await engine::NextFrame();
                StartTask("CoCheckTarget", CoCheckTarget());
                co_return;
            }
        } else {
            // Repeated on every empty pass, so the listener must accept nullptr several times in a
            // row.
            Del_SetTarget(nullptr);
        }
        co_await engine::WaitSeconds(waitforSec);
    }
}

float TankRange::DistanceToTarget(const EnemyTank& target) const {
    // The cell is the range's grandparent. The distance is taken in the target's parent space;
    // the battle scene gives the cells' and the enemies' parents one frame, where this is the
    // distance between their local positions.
    const engine::Transform* holder = GetTransform().Parent();
    const engine::Transform* cell = holder != nullptr ? holder->Parent() : nullptr;
    const engine::Transform& targetTransform = target.GetTransform();
    const engine::Vec3 cellWorld = cell != nullptr ? cell->Position() : GetTransform().Position();
    const engine::Transform* space = targetTransform.Parent();
    const engine::Vec3 cellLocal =
        space != nullptr ? space->InverseTransformPoint(cellWorld) : cellWorld;
    return engine::Vec2::Distance(targetTransform.LocalPosition().XY(), cellLocal.XY());
}

// Runs a fresh overlap query and compares enemies, not areas, so one touching area of the target
// is enough.
bool TankRange::InReach(const EnemyTank& target) const {
    std::vector<engine::TriggerArea*> candidates;
    CollectCandidates(candidates);
    return std::any_of(candidates.begin(), candidates.end(),
                       [&target](const auto* area) { return EnemyOf(area) == &target; });
}

engine::FrameTask TankRange::CoCheckTarget() {
    while (true) {
        // Fetched again on each pass, because the enemy may be gone after the wait.
        EnemyTank* target = _targetTank.Get();
        if (target == nullptr) {
            co_return;
        }
        // A dead target skips the measurement, so nowDistanceToTarget keeps its last value.
        bool dropped = target->isDead();
        if (!dropped) {
            // Kept by the test that found it: an enemy whose box still touches the circle stays
            // locked even when its centre is past the radius, so a target walking along the
            // edge is not dropped and found again every pass.
            nowDistanceToTarget = DistanceToTarget(*target);
            dropped = !InReach(*target);
        }
        if (dropped) {
            // The listener hears of the loss before the new search starts, so it does not go on
            // holding the dropped enemy. The search has its own task name, which lets this task
            // simply return.
            _targetTank = {};
            Del_SetTarget(nullptr);
            SearchTarget();
            co_return;
        }
        co_await engine::WaitSeconds(waitforSec);
    }
}

namespace {

// The selection rule shared by the four operations: candidates in list order, flying ones
// skipped for a ground-only tank, the first kept one the best; with FLY priority a flying
// candidate beats a ground one whatever the keys; otherwise `replaces(key(c), key(best))`.
template <class Key, class Replaces>
engine::SceneObject* Select(const std::vector<engine::TriggerArea*>& colliders,
                            const TankBaseData& row, Key key, Replaces replaces) {
    const bool engagesFlying = row.tanktype == TANKTYPE::ENEMY_FLY;
    // Matters only to tanks that engage flying enemies; for the others the flying candidates are
    // skipped before this flag is looked at.
    const bool flyFirst = row.PriorityTargetB == E_PRIORITY_TARGET::FLY;
    EnemyTank* best = nullptr;
    float bestKey = 0;
    for (const engine::TriggerArea* area : colliders) {
        EnemyTank* candidate = EnemyOf(area);
        if (candidate == nullptr || (candidate->bFlying() && !engagesFlying)) {
            continue;
        }
        const float candidateKey = key(*candidate);
        if (best == nullptr) {
            best = candidate;
            bestKey = candidateKey;
            continue;
        }
        // The keys decide only between two of the same sort. With a ground enemy of key 50 as
        // best, a flying one of key 90 takes over, and a later ground one of key 10 is passed
        // over.
        if (flyFirst && candidate->bFlying() != best->bFlying()) {
            if (candidate->bFlying()) {
                best = candidate;
                bestKey = candidateKey;
            }
            continue;
        }
        if (replaces(candidateKey, bestKey)) {
            best = candidate;
            bestKey = candidateKey;
        }
    }
    return best != nullptr ? &best->GetObject() : nullptr;
}

}  // namespace

// With `<=` the later of two equally near candidates wins, while the farthest rule's `>` keeps the
// earlier one. Distances are taken from the range's own world position, not from the cell as in
// DistanceToTarget.
engine::SceneObject* TankRange::GetNearestTarget(
    const std::vector<engine::TriggerArea*>& colliders) const {
    const engine::Vec2 own = GetTransform().Position().XY();
    return Select(
        colliders, _tankBaseData,
        [own](const EnemyTank& e) {
            return engine::Vec2::Distance(e.GetTransform().Position().XY(), own);
        },
        [](float c, float b) { return c <= b; });
}

engine::SceneObject* TankRange::GetFarthestTarget(
    const std::vector<engine::TriggerArea*>& colliders) const {
    const engine::Vec2 own = GetTransform().Position().XY();
    return Select(
        colliders, _tankBaseData,
        [own](const EnemyTank& e) {
            return engine::Vec2::Distance(e.GetTransform().Position().XY(), own);
        },
        [](float c, float b) { return c > b; });
}

// The strict comparison keeps the first of equals: hit points of 40, 25 and 25 give the second
// candidate.
engine::SceneObject* TankRange::Get_LowHP_Target(const std::vector<engine::TriggerArea*>& colliders,
                                                 bool bCurrent) const {
    return Select(
        colliders, _tankBaseData,
        [bCurrent](const EnemyTank& e) { return bCurrent ? e.CurrentHP() : e.myOriginHP(); },
        [](float c, float b) { return c < b; });
}

engine::SceneObject* TankRange::Get_HighHP_Target(
    const std::vector<engine::TriggerArea*>& colliders, bool bCurrent) const {
    return Select(
        colliders, _tankBaseData,
        [bCurrent](const EnemyTank& e) { return bCurrent ? e.CurrentHP() : e.myOriginHP(); },
        [](float c, float b) { return c > b; });
}
