// The spin: one turn per task, the next turn a new task.
#include "game/ui/RotationObjAni.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

void RotationObjAni::OnEnable() {
    StopTask(_co);
    _co = {};
    if (!(playtime > 0)) {
        engine::Log::Warning("RotationObjAni '" + GetObject().Path() +
                             "': the time of a turn must be positive; not spinning");
        return;
    }
    _co = StartTask("Rotate", Rotate());
}

engine::FrameTask RotationObjAni::Rotate() {
    // One turn after another, for as long as the task runs.
    for (;;) {
        float t = 0;
        while (t < 1) {
            t += engine::Time::Delta() / playtime;
            GetTransform().SetEulerAngles({0, 0, 360 * std::clamp(t, 0.0f, 1.0f)});
            co_await engine::NextFrame();
        }
    }
}

void RotationObjAni::DescribeFields(engine::ComponentFields<RotationObjAni>& fields) {
    fields.Add("playtime", &RotationObjAni::playtime);
}

MB_REGISTER_COMPONENT(RotationObjAni, &RotationObjAni::DescribeFields);
