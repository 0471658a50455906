// What the combat units ask of the battle each frame: whether the battle has been decided
// (GameController::bPause), which stops their attack cycles, flights and timers.
#pragma once

/// GameController::instance->bPause; false outside a battle.
[[nodiscard]] bool IsBattlePaused();
