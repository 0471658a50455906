// The debuff's run: a slow or stop takes effect once, at once; a damage-over-time debuff ticks
// every continuousTime seconds, and both end after `during` seconds of scaled time.
#include "game/combat/DebuffAttack.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/combat/TankInfo.h"
#include "game/combat/TankSkillValue.h"
#include "game/ui/Utils.h"

MB_REGISTER_COMPONENT(DebuffAttack);

void DebuffAttack::Init() {
    _elapsedTime_CotinuousAttack = 0;
    bInitValue = false;
}

void DebuffAttack::ResetDebuff(TankInfo* tankinfo, engine::Action<> OnEventDebuffFinish,
                               engine::Action<> OnEventDebuffDamage) {
    StopTask("CoStartDebuff");
    Del_DebuffFinish = std::move(OnEventDebuffFinish);
    Del_DebuffDamage = std::move(OnEventDebuffDamage);
    _elapsedTime = 0;
    _tankinfo = tankinfo;
    if (_tankinfo == nullptr) {
        during = 0;
        return;
    }
    during = _tankinfo->tankBaseData.bulletTypeA == BULLET_TYPE::MOVE_DECREASE
                 ? CustomUtils::Utils::GetBuffValue(_tankinfo)
                 : _tankinfo->tankBaseData.during;
    StartTask("CoStartDebuff", CoStartDebuff());
}

BULLET_TYPE DebuffAttack::DebuffType() const {
    return _tankinfo != nullptr ? _tankinfo->tankBaseData.bulletTypeA : BULLET_TYPE::NONE;
}

engine::FrameTask DebuffAttack::CoStartDebuff() {
    while (true) {
        const float dt = engine::Time::Delta();
        _elapsedTime += dt;
        const TankBaseData& row = _tankinfo->tankBaseData;
        switch (row.bulletTypeA) {
            case BULLET_TYPE::MOVE_DECREASE:
            case BULLET_TYPE::RIGIDSHOT:
                // A one-time effect: it takes hold at once, whatever the row's tick time (a
                // slow or stop has nothing to repeat).
                if (!bInitValue) {
                    bInitValue = true;
                    Del_DebuffDamage();
                }
                break;
            case BULLET_TYPE::CONTINUOUS:
                if (row.continuousTime != -1) {
                    _elapsedTime_CotinuousAttack += dt;
                    if (_elapsedTime_CotinuousAttack >= static_cast<float>(row.continuousTime)) {
                        _elapsedTime_CotinuousAttack = 0;
                        Del_DebuffDamage();
                    }
                }
                break;
            default:
                break;
        }
        if (_elapsedTime >= during) {
            Del_DebuffFinish();
            co_return;
        }
        co_await engine::NextFrame();
    }
}
