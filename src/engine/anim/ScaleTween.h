// Tweens the local scale of its object from where it is to a target over a duration of scaled
// time, with an easing curve and a completion callback.
//
// One tween runs per object: starting another replaces the running one (whose callback is then
// never called) and starts from the scale the object has at that moment. The last step sets the
// target exactly. Switching the object (or the component) off or destroying it stops the tween
// where it is, without the callback.
#pragma once

#include <cstdint>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Ease.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ScaleTween : public Component, private AnimationSystem::Member {
  public:
    /// Tweens `object`'s local scale to `to` over `duration` scaled seconds with the object's
    /// ScaleTween (added when missing). nullptr (logged) when the object is not active.
    static ScaleTween* ScaleTo(SceneObject& object, Vec3 to, float duration,
                               Ease ease = Ease::Linear, Action<> onComplete = {});

    /// Starts a tween of this object's local scale from its current value to `to`. A duration
    /// of 0 sets the scale and completes at once; a negative or non-finite one is logged and
    /// taken as 0. False (logged) when the component is not active and enabled.
    bool Play(Vec3 to, float duration, Ease ease = Ease::Linear, Action<> onComplete = {});
    /// Stops where it is, without the callback.
    void Stop();
    /// Jumps to the target and calls the callback, as if the time had run out.
    void Complete();

    [[nodiscard]] bool IsPlaying() const { return _playing; }
    [[nodiscard]] Vec3 From() const { return _from; }
    [[nodiscard]] Vec3 To() const { return _to; }
    /// Seconds.
    [[nodiscard]] float Duration() const { return _duration; }
    /// Scaled seconds since the tween started.
    [[nodiscard]] float Elapsed() const { return _elapsed; }

  protected:
    void OnDisable() override;

  private:
    void AnimationStep(float deltaTime) override;

    Vec3 _from;
    Vec3 _to;
    float _duration = 0;
    float _elapsed = 0;
    Ease _ease = Ease::Linear;
    Action<> _onComplete;
    bool _playing = false;
};

}  // namespace engine
