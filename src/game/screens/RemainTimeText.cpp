// The countdown text and its once-a-frame check.
#include "game/screens/RemainTimeText.h"

#include <cstdio>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace {

std::string TwoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%02d", value);
    return buffer;
}

}  // namespace

std::string RemainTimeText::TimeText(engine::TimeSpan span) {
    if (span.Ticks() <= 0) {
        return "00S";
    }
    if (span.Days() >= 1) {
        return TwoDigits(span.Days()) + "D " + TwoDigits(span.Hours()) + "H";
    }
    if (span.Hours() >= 1) {
        return TwoDigits(span.Hours()) + "H " + TwoDigits(span.Minutes()) + "M";
    }
    if (span.Minutes() >= 1) {
        return TwoDigits(span.Minutes()) + "M " + TwoDigits(span.Seconds()) + "S";
    }
    return TwoDigits(span.Seconds()) + "S";
}

void RemainTimeText::Init(std::int64_t remainTime, engine::Action<> callback) {
    _remainTime = remainTime;
    _callback = std::move(callback);
    text_time = GetObject().GetComponent<engine::Text>();
    if (text_time == nullptr) {
        engine::Log::Warning("RemainTimeText '" + GetObject().Path() +
                             "': no text on the object; the countdown runs unseen");
    }
    StopTask(_co);
    _pending = true;
    if (GetObject().ActiveInHierarchy()) {
        Begin();
    }
}

void RemainTimeText::Begin() {
    _pending = false;
    _co = StartTask("TimeCheck", TimeCheck());
}

void RemainTimeText::OnEnable() {
    // A countdown set while the object was still being shown starts once it is.
    if (_pending) {
        Begin();
    }
}

void RemainTimeText::OnDisable() {
    StopTask(_co);
    _co = {};
}

engine::FrameTask RemainTimeText::TimeCheck() {
    while (true) {
        const engine::TimeSpan span =
            engine::TimeSpan::FromTicks(_remainTime - engine::Clock::Now());
        if (text_time != nullptr) {
            text_time->SetText(TimeText(span));
        }
        if (span.Ticks() <= 0) {
            // The callback may hide this object
            // (which stops tasks) or start a new countdown, so this task lets go of its handle
            // and of the callback first.
            _co = {};
            const engine::Action<> callback = std::exchange(_callback, {});
            callback();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

MB_REGISTER_COMPONENT(RemainTimeText);
