// A timed effect that a slowing, burning or stunning tank's hit leaves on the enemy it hit: it
// takes effect (or ticks) through Del_DebuffDamage and ends through Del_DebuffFinish.
#pragma once

#include <memory>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "game/data/GameEnums.h"

struct TankInfo;

class DebuffAttack : public engine::Component {
  public:
    /// Called when the debuff's length has run out.
    engine::Action<> Del_DebuffFinish;
    /// Called when the debuff takes effect (slow, stop) or ticks (damage over time).
    engine::Action<> Del_DebuffDamage;
    /// Length in seconds: the skill value for a slow, else the row's `during`.
    float during = 0;
    /// The one-time effect of a slow or stop has been applied.
    bool bInitValue = false;

    /// Tick timer 0 and the one-time effect not yet applied.
    void Init();
    /// (Re)starts the debuff for the tank `tankinfo` with the enemy's two handlers: its length
    /// counts again from now; the tick timer and the one-time flag stay as they are.
    void ResetDebuff(TankInfo* tankinfo, engine::Action<> OnEventDebuffFinish,
                     engine::Action<> OnEventDebuffDamage);

    /// The attack kind of the giving tank (NONE before the first ResetDebuff).
    [[nodiscard]] BULLET_TYPE DebuffType() const;
    [[nodiscard]] TankInfo* tankinfo() const { return _tankinfo; }
    [[nodiscard]] float elapsedTime() const { return _elapsedTime; }

  private:
    engine::FrameTask CoStartDebuff();

    float _elapsedTime = 0;
    float _elapsedTime_CotinuousAttack = 0;
    TankInfo* _tankinfo = nullptr;
};
