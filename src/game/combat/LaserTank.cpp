// The laser tank: a plain attack cycle started without the buff and boost rules.
#include "game/combat/LaserTank.h"

#include "engine/scene/ComponentRegistry.h"

MB_REGISTER_COMPONENT(LaserTank);

void LaserTank::TankReady() {
    StopTask("CoAttack");
    RefreshTankData();
    StartTask("CoAttack", CoAttack());
}
