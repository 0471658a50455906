// Starting, stepping and finishing scale tweens.
#include "engine/anim/ScaleTween.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Runs scale tweens: Play() records the start, target and callback and joins the Tweens stage,
// AnimationStep() moves the scale each frame, and Complete() sets the target, leaves the stage and
// calls the callback. ScaleTo() wraps this for a SceneObject, adding the component if needed.
// Stop(), also used by OnDisable(), ends a tween early and drops the callback.
ScaleTween* ScaleTween::ScaleTo(SceneObject& object, Vec3 to, float duration, Ease ease,
                                Action<> onComplete) {
    if (!object.ActiveInHierarchy()) {
        Log::Warning("ScaleTween: '" + object.Path() + "' is not active; no tween started");
        return nullptr;
    }
    auto* tween = object.GetComponent<ScaleTween>();
    if (tween == nullptr) {
        tween = object.AddComponent<ScaleTween>();
    }
    return tween->Play(to, duration, ease, std::move(onComplete)) ? tween : nullptr;
}

bool ScaleTween::Play(Vec3 to, float duration, Ease ease, Action<> onComplete) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("ScaleTween on '" + GetObject().Path() + "': not active; no tween started");
        return false;
    }
    if (!std::isfinite(duration) || duration < 0) {
        Log::Warning("ScaleTween on '" + GetObject().Path() + "': bad duration " +
                     std::to_string(duration) + " s; taken as 0");
        duration = 0;
    }
    _from = GetTransform().LocalScale();
    _to = to;
    _duration = duration;
    _elapsed = 0;
    _ease = ease;
    _onComplete = std::move(onComplete);
    _playing = true;
    // The callback runs before Play() returns, and AnimationStep() never has to divide by a zero
    // _duration.
    if (duration == 0) {
        Complete();
        return true;
    }
    JoinAnimation(AnimationSystem::Stage::Tweens);
    return true;
}

void ScaleTween::Stop() {
    _playing = false;
    _onComplete.Reset();
    LeaveAnimation();
}

void ScaleTween::Complete() {
    if (!_playing) {
        return;
    }
    GetTransform().SetLocalScale(_to);
    _elapsed = _duration;
    _playing = false;
    // Must come before the callback: a Play() made there joins again, and leaving afterwards would
    // take the new tween out.
    LeaveAnimation();
    // The callback may start the next tween on this very component.
    const Action<> callback = std::move(_onComplete);
    _onComplete.Reset();
    callback();
}

void ScaleTween::OnDisable() {
    Stop();
}

void ScaleTween::AnimationStep(float deltaTime) {
    if (AnimationSystem::AwaitsDestruction(*this)) {
        return;
    }
    _elapsed += deltaTime;
    if (_elapsed >= _duration) {
        Complete();
        return;
    }
    // Computed from _from, not from the last scale: linear from 1 to 3, 0.25 s into 0.5 s gives s
    // = 0.5 and scale 2.
    const float s = EaseValue(_ease, _elapsed / _duration);
    GetTransform().SetLocalScale(_from + (_to - _from) * s);
}

}  // namespace engine
