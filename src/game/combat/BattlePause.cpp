// The battle's pause flag for the combat units.
#include "game/combat/BattlePause.h"

#include "game/battle/GameController.h"

bool IsBattlePaused() {
    return GameController::instance != nullptr && GameController::instance->bPause;
}
