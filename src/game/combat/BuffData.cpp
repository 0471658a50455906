// The end-time list of a buff record.
#include "game/combat/BuffData.h"

#include "engine/core/Clock.h"

void BuffData::SetFinishTime(float addSecond) {
    EndTimeList.push_back(engine::Clock::AddSeconds(engine::Clock::Now(), addSecond));
    if (EndTimeList.size() > 5) {
        EndTimeList.erase(EndTimeList.begin());
    }
}
