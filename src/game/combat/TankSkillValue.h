// The skill value of a tank: one number per tank from the row's four skill columns, the
// player's level of the kind, the merge level and the in-battle reinforcements, read by every
// special ability. CustomUtils::Utils::GetBuffValue is this calculation.
#pragma once

struct TankInfo;

class TankSkillValue {
  public:
    TankSkillValue() = delete;

    /// A fraction for DISTANCE, AIR_ADD, RIGIDSHOT and BUFF_ATTACK; seconds (from the row's
    /// `during`) for MOVE_DECREASE, SATELLITE and WIND; a plain amount for the rest. 0 when the
    /// record is none or the kind is not in the selected deck.
    [[nodiscard]] static float GetBuffValue(const TankInfo* tankInfo);
};
