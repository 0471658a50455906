// The pop-in's two phases, grow and settle.
#include "game/ui/ScaleAnimation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void ScaleAnimation::Awake() {
    _ts = &GetTransform();
}

void ScaleAnimation::PlayAni(float delay, float during) {
    _delay = delay;
    _during = during;
    GetTransform().SetLocalScale({0, 0, 0});
    StopTask(_co);
    _co = {};
    if (!(during > 0)) {
        engine::Log::Warning("ScaleAnimation '" + GetObject().Path() +
                             "': a pop-in needs a positive length; shown at once");
        GetTransform().SetLocalScale({1, 1, 1});
        return;
    }
    _co = StartTask("Scale", Scale());
}

void ScaleAnimation::Clear() {
    GetTransform().SetLocalScale({0, 0, 0});
}

engine::FrameTask ScaleAnimation::Scale() {
    co_await engine::WaitSeconds(_delay);
    // Each phase runs for a fixed time (t counts to 1 / D), while its scale arrives at its end
    // value after a fraction D of that time and then stays there.
    const float end = 1 / _during;
    float t = 0;
    while (t < end) {
        t += engine::Time::Delta() / (0.4f * _during);
        const float s = Lerp(0, 1.1f, t);
        _ts->SetLocalScale({s, s, 1});
        co_await engine::NextFrame();
    }
    t = 0;
    while (t < end) {
        t += engine::Time::Delta() / (0.1f * _during);
        const float s = Lerp(1.1f, 1, t);
        _ts->SetLocalScale({s, s, 1});
        co_await engine::NextFrame();
    }
}

MB_REGISTER_COMPONENT(ScaleAnimation);
