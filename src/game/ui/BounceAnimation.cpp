// The hop: wait, rise, fall, and the next hop.
#include "game/ui/BounceAnimation.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

constexpr float kHeight = 100;
constexpr float kHalfHop = 0.45f;  // seconds up, and as many down

}  // namespace

void BounceAnimation::Awake() {
    _ts = &GetTransform();
    _start = _ts->LocalPosition();
}

void BounceAnimation::OnEnable() {
    PlayAni();
}

void BounceAnimation::PlayAni() {
    if (!GetObject().ActiveInHierarchy()) {
        return;  // not yet at rest anywhere; enabling starts the hop
    }
    _ts->SetLocalPosition(_start);
    StopTask(_co);
    _co = StartTask("Position", Position());
}

engine::FrameTask BounceAnimation::Position() {
    // One hop after each wait, for as long as the task runs (the next hop waits rePlayTime).
    for (;;) {
        co_await engine::WaitSeconds(_delay);
        for (const bool rising : {true, false}) {
            float t = 0;
            while (t < 1) {
                t += engine::Time::Delta() / kHalfHop;
                const float k = std::clamp(t, 0.0f, 1.0f);
                const float h = kHeight * (rising ? k : 1 - k);
                _ts->SetLocalPosition({_start.x, _start.y + h, 1});
                co_await engine::NextFrame();
            }
        }
        _delay = rePlayTime;
    }
}

void BounceAnimation::DescribeFields(engine::ComponentFields<BounceAnimation>& fields) {
    fields.Add("rePlayTime", &BounceAnimation::rePlayTime);
}

MB_REGISTER_COMPONENT(BounceAnimation, &BounceAnimation::DescribeFields);
