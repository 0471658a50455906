// A repeating hop: the object rises 100 units and falls back in 0.9 s, every `rePlayTime`
// seconds while it is enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
template <class T>
class ComponentFields;
}  // namespace engine

class BounceAnimation : public engine::Component {
  public:
    /// Seconds of scaled time between hops (set in the template).
    float rePlayTime = 0;

    /// Back to the resting position, then a new hop after the current delay (none before the
    /// first hop, `rePlayTime` once a hop has run). Nothing while the object is inactive.
    void PlayAni();

    [[nodiscard]] engine::Vec3 RestingPosition() const { return _start; }

    static void DescribeFields(engine::ComponentFields<BounceAnimation>& fields);

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::FrameTask Position();

    float _delay = 0;
    engine::Transform* _ts = nullptr;
    engine::Vec3 _start;
    engine::TaskHandle _co;
};
