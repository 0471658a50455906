// The tank of the REPEAT_ATTACK kind: each further shot at the same target adds damage.
#pragma once

#include <cstdint>

#include "game/combat/MyTank.h"

class BowTank : public MyTank {
  public:
    /// Shots counted at one target stop growing here.
    static constexpr std::int32_t kMaxAttackCount = 4;

    void InitCache() override;
    void GetAttackTaget(EnemyTank* enemyTank) override;
    engine::FrameTask CoAttack() override;

    [[nodiscard]] std::int32_t targetAttackCount() const { return _targetAttackCount; }

  protected:
    /// The bow's rule: only a REPEAT_ATTACK kind fires; bonus trunc(skill x shots so far).
    std::optional<std::int32_t> ShotDamage() override;

  private:
    std::int32_t _targetAttackCount = 0;
};
