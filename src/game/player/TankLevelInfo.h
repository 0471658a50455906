// Three in-battle upgrade levels of one tank kind (attack, critical, speed), kept by UserInfo.
#pragma once

/// The level a TankLevelUp raises; UserInfo::UPGRADE_TYPE names the same type.
enum class TankUpgradeType { ATTACK = 0, CRITICAL = 1, SPEED = 2 };

class TankLevelInfo {
  public:
    [[nodiscard]] int attackLevel() const { return _attackLevel; }
    [[nodiscard]] int criticalLevel() const { return _criticalLevel; }
    [[nodiscard]] int speedLevel() const { return _speedLevel; }

    /// Adds 1 to the level `upgradeType` names; any other value does nothing.
    void TankLevelUp(TankUpgradeType upgradeType) {
        switch (upgradeType) {
            case TankUpgradeType::ATTACK:
                ++_attackLevel;
                break;
            case TankUpgradeType::CRITICAL:
                ++_criticalLevel;
                break;
            case TankUpgradeType::SPEED:
                ++_speedLevel;
                break;
        }
    }

  private:
    int _attackLevel = 0;
    int _criticalLevel = 0;
    int _speedLevel = 0;
};
