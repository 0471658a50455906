// The repeat-shot tank: the shot count at one target adds a flat bonus per shot.
#include "game/combat/BowTank.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "game/combat/TankInfo.h"
#include "game/combat/TankSkillValue.h"
#include "game/ui/Utils.h"

// Counts the shots of an attack cycle and turns the count into a flat damage bonus. The count
// returns to 0 when the cache is set up, the target is lost or a new cycle starts, and ShotDamage
// raises it with every shot it allows.
MB_REGISTER_COMPONENT(BowTank);

void BowTank::InitCache() {
    MyTank::InitCache();
    _targetAttackCount = 0;
}

void BowTank::GetAttackTaget(EnemyTank* enemyTank) {
    MyTank::GetAttackTaget(enemyTank);
    if (enemyTank == nullptr) {
        _targetAttackCount = 0;
    }
}

engine::FrameTask BowTank::CoAttack() {
    _targetAttackCount = 0;
    return AttackCycle();
}

std::optional<std::int32_t> BowTank::ShotDamage() {
    if (_tankInfo == nullptr || _tankInfo->tankBaseData.bulletTypeA != BULLET_TYPE::REPEAT_ATTACK) {
        return std::nullopt;
    }
    // Read before it is raised, so the first shot has no bonus. With a skill of 2.5 the bonuses
    // run 0, 2, 5, 7, 10 and then stay at 10.
    const std::int32_t shots = _targetAttackCount;
    std::int32_t bonus = 0;
    if (shots >= 1) {
        const float skill = CustomUtils::Utils::GetBuffValue(_tankInfo);
        bonus = static_cast<std::int32_t>(std::trunc(skill * static_cast<float>(shots)));
    }
    _targetAttackCount = std::min(shots + 1, kMaxAttackCount);
    return _attackDamage + bonus;
}
