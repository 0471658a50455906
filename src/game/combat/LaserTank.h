// The tank of the SATELLITE kind: a plain attack cycle whose bullet is a beam with a laser mover.
#pragma once

#include "game/combat/MyTank.h"

class LaserTank : public MyTank {
  public:
    void TankReady() override;
};
