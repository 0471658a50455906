// What a battle loads while its scene loads, behind the loading cover, so that play reads and
// decodes nothing: the monsters of the stage's chapter, the fire and hit sounds of the deck's
// tank kinds, the tornado effect, and the popups a battle opens (pause, options, both results
// and the level-up a win may bring). Sprites and templates that the battle's objects name are
// loaded with the scene already.
#pragma once

class BattlePreload {
  public:
    /// Loads what a battle of chapter `chapter` with the chosen deck's tanks uses. Missing
    /// files are logged by the loader, as they would be in play.
    static void Load(int chapter);
};
