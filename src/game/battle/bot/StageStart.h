// Starting a stage's battle without the world map: the stage and deck are chosen, the fuel is
// paid and the battle scene is loaded, as the stage popup's start button does.
#pragma once

class StageStart {
  public:
    /// Chooses stage `stageNumber` (from 1) and `deck`, pays the stage's fuel and starts
    /// loading the battle scene. False (logged) when the game has not started up or the stage
    /// or deck does not exist (nothing changes), or when the fuel does not cover it (the stage
    /// stays chosen and the lack-of-fuel warning shows, as on the world map).
    static bool Start(int stageNumber, int deck = 0);
};
