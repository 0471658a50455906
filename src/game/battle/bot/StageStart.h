// Starting a stage's battle without the world map: the stage and deck are chosen, the fuel is
// paid and the battle scene is loaded, as the stage popup's start button does.
#pragma once

class StageStart {
  public:
    /// Chooses stage `stageNumber` (from 1) and `deck`, pays the stage's fuel and starts
    /// loading the battle scene. False (logged) when the game has not started up, the stage
    /// does not exist or the fuel does not cover it; nothing changes then.
    static bool Start(int stageNumber, int deck = 0);
};
