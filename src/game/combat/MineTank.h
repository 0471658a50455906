// The tank of the MINE kind: lays a mine at a random point of the enemy path every interval,
// with or without enemies in sight.
#pragma once

#include "game/combat/MyTank.h"

class MineTank : public MyTank {
  public:
    engine::FrameTask CoAttack() override;
};
