// A pop-in: after a delay the object grows from nothing to 1.1 times its size and settles back
// to its normal size (result stars, reward icons).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

namespace engine {
class Transform;
}

class ScaleAnimation : public engine::Component {
  public:
    /// Starts the pop-in afresh from scale 0: `delay` seconds of scaled time, then growth for
    /// 0.4 s (reaching 1.1 after 0.4 x `during`) and settling for 0.1 s (back to 1 after
    /// 0.1 x `during`). A `during` that is not positive shows the object at once at scale 1.
    void PlayAni(float delay, float during);
    /// Scale 0: the object is not seen until the next PlayAni.
    void Clear();

    [[nodiscard]] bool IsPlaying() const { return _co.IsRunning(); }

  protected:
    void Awake() override;

  private:
    engine::FrameTask Scale();

    engine::Transform* _ts = nullptr;
    engine::TaskHandle _co;
    float _delay = 0;
    float _during = 0;
};
