// The fuel recharge countdown.
#include "game/screens/FuelTimeText.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Text.h"
#include "game/data/ConstValue.h"
#include "game/player/SaveData.h"
#include "game/ui/Utils.h"

// Credits recharged fuel and shows the time left to the next unit, using a task that wakes once a
// frame. OnEnable settles the time spent away before it starts the task, and the task credits
// again whenever the saved charge time plus FUEL_CHARGE_TIME has passed.
MB_REGISTER_COMPONENT(FuelTimeText, &FuelTimeText::DescribeFields);

void FuelTimeText::DescribeFields(engine::ComponentFields<FuelTimeText>& fields) {
    fields.Add("text_fuelChargeTime", &FuelTimeText::text_fuelChargeTime);
}

void FuelTimeText::OnEnable() {
    CustomUtils::Utils::Cal_FuelChargeTime();
    // Stopping the earlier task keeps a second enable from leaving two loops running.
    StopTask(_co);
    if (GetObject().ActiveInHierarchy()) {
        _co = StartTask("SetTime", SetTime());
    }
}

engine::FrameTask FuelTimeText::SetTime() {
    while (true) {
        BaseData* base = SaveData::baseData.get();
        // At full fuel the loop idles instead of ending, so the countdown resumes once fuel is
        // spent.
        if (base != nullptr && base->curFuel < ConstValue::FUEL_MAX) {
            const engine::Ticks due = engine::Clock::AddSeconds(
                base->fuelLastChargeTimeValue.value(), ConstValue::FUEL_CHARGE_TIME);
            const engine::TimeSpan remaining =
                engine::TimeSpan::FromTicks(due - engine::Clock::Now());
            if (text_fuelChargeTime != nullptr) {
                // With 125 seconds left this reads "02:05".
                text_fuelChargeTime->SetText(
                    engine::Format("{0:D2}:{1:D2}", remaining.Minutes(), remaining.Seconds()));
            }
            if (remaining.Ticks() <= 0) {
                CustomUtils::Utils::Cal_FuelChargeTime();
            }
        }
        co_await engine::NextFrame();
    }
}
