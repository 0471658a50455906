// The reach of a player tank: a circle around its cell that picks the enemy to shoot at by the
// kind's target rules, re-choosing twice a second or locking on to one enemy and watching it.
#pragma once

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Weak.h"
#include "game/data/TankBaseData.h"

namespace engine {
class CircleArea;
class Image;
class SceneObject;
class TriggerArea;
}  // namespace engine
class EnemyTank;

class TankRange : public engine::Component {
  public:
    /// Seconds between two passes of the search and of the watch.
    static constexpr float kSearchInterval = 0.5f;

    /// The target callback; bound by the tank to its GetAttackTaget.
    engine::Action<EnemyTank*> Del_SetTarget;
    const float waitforSec = kSearchInterval;

    /// The circle's radius when the target was chosen. A locked target is kept while its area
    /// still touches the circle, the same test that chose it.
    float maxDistancetoTarget = 0;
    /// Last measured distance to the locked target (only the watch updates it).
    float nowDistanceToTarget = 0;

    /// Stores the row; sizes the image to 2 x baseRange and the circle to radius baseRange.
    void InitRange(const TankBaseData& tankBaseData);
    /// White at opacity 0.2 when shown, 0.01 when hidden.
    void ShowRange(bool bInShow);
    /// Forgets the target and starts a search ("CoSearchTarget"), ending any running one.
    void SearchTarget();
    void StopSearchTarget();
    void StopCheckTarget();

    engine::FrameTask CoSearchTarget();
    engine::FrameTask CoCheckTarget();

    // The selection rules over candidate areas (objects carrying an EnemyTank), in list order.
    [[nodiscard]] engine::SceneObject* GetNearestTarget(
        const std::vector<engine::TriggerArea*>& colliders) const;
    [[nodiscard]] engine::SceneObject* GetFarthestTarget(
        const std::vector<engine::TriggerArea*>& colliders) const;
    [[nodiscard]] engine::SceneObject* Get_LowHP_Target(
        const std::vector<engine::TriggerArea*>& colliders, bool bCurrent) const;
    [[nodiscard]] engine::SceneObject* Get_HighHP_Target(
        const std::vector<engine::TriggerArea*>& colliders, bool bCurrent) const;

    [[nodiscard]] EnemyTank* targetTank() const { return _targetTank.Get(); }
    [[nodiscard]] engine::CircleArea* circleCollider() const { return _circleCollider; }
    [[nodiscard]] const TankBaseData& tankBaseData() const { return _tankBaseData; }

  protected:
    void Awake() override;

  private:
    void CacheParts();
    /// The enemy of the chosen rule for the current candidates, or nullptr.
    [[nodiscard]] EnemyTank* Choose(const std::vector<engine::TriggerArea*>& candidates) const;
    /// Fills `candidates` with the overlapping areas whose object carries an EnemyTank.
    void CollectCandidates(std::vector<engine::TriggerArea*>& candidates) const;
    /// The 2D distance from the tank's cell to the target, in the target's parent space.
    [[nodiscard]] float DistanceToTarget(const EnemyTank& target) const;
    /// One of the target's areas touches the circle (how it was found).
    [[nodiscard]] bool InReach(const EnemyTank& target) const;

    engine::CircleArea* _circleCollider = nullptr;
    engine::Weak<EnemyTank> _targetTank;
    TankBaseData _tankBaseData;
    engine::Image* _image = nullptr;
    bool _cached = false;
};
