// The moving end of a laser beam: starts at the target enemy and runs back along the enemy path,
// hitting every enemy it touches once, until its time is up.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Weak.h"
#include "engine/physics/ContactListener.h"

namespace engine {
class SceneObject;
class Transform;
class TriggerArea;
}  // namespace engine
struct TankInfo;

class LaserTankMover : public engine::Component, public engine::ContactListener {
  public:
    /// Set once the run has ended; a done mover is free for reuse.
    bool bDone = true;

    /// Starts a run from `target` with an empty hit list (restarting a running one).
    void SetMover(engine::Transform* target, std::int32_t damage, TankInfo* tankinfo);
    /// Ends the run and switches the mover off (nothing when already done).
    void Hide();
    void OnContactEnter(engine::TriggerArea& own, engine::TriggerArea& other) override;

    engine::FrameTask CoTimer();
    engine::FrameTask CoFollowtheWay();

    [[nodiscard]] float elapsedTime() const { return _elapsedTime; }
    [[nodiscard]] float during() const { return _during; }
    [[nodiscard]] std::size_t hitCount() const { return _hitList.size(); }
    /// Counts the runs started (SetMover); a beam keeps the number of the run it started.
    [[nodiscard]] std::uint64_t runNumber() const { return _runNumber; }

  private:
    engine::Weak<engine::SceneObject> _target;
    std::int32_t _damage = 0;
    TankInfo* _tankinfo = nullptr;
    float _elapsedTime = 0;
    float _during = 0;
    std::vector<engine::TriggerArea*> _hitList;
    std::uint64_t _runNumber = 0;
};
