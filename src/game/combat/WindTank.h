// The tank of the WIND kind: fires like a plain tank and places a tornado on the enemy path every
// Skill_First seconds of unpaused play.
#pragma once

#include "game/combat/MyTank.h"

class WindTank : public MyTank {
  public:
    void InitCache() override;
    void TankDead() override;
    void TankReady() override;
    engine::FrameTask CoAttack() override;
    /// The tornado timer, started by name "CoSubAttack".
    engine::FrameTask CoSubAttack();
};
