// Reading a tank kind from its table row.
#include "game/data/TankBaseData.h"

#include "game/data/TableRow.h"

// Maps one table row onto a tank kind, scaling whole-number cells down where the field holds a
// fraction. All cells are read first and the row is judged once, so a single pass reports each bad
// cell in it.
std::optional<TankBaseData> TankBaseData::Read(TableRow& row) {
    TankBaseData d;
    row.Int("index", d.tankindex);
    row.String("Name", d.tankName);
    // The cell holds the enumerator's number, not its name; a text here is refused.
    row.Enum("TankType", d.tanktype);
    row.Enum("bulletTypeA", d.bulletTypeA);
    // The skill cells are in tenths: 25 becomes 2.5.
    row.Scaled("Skill_First", 0.1f, d.Skill_First);
    row.Scaled("Skill_LevelUp", 0.1f, d.Skill_LevelUp);
    row.Scaled("Skill_Merge", 0.1f, d.Skill_Merge);
    row.Scaled("Skill_PowerUp", 0.1f, d.Skill_PowerUp);
    row.Int("continuous", d.continuousTime);
    row.Scaled("during", 0.1f, d.during);
    row.Int("SplashRange", d.SplashRange);
    row.Enum("PriorityTargetA", d.PriorityTargetA);
    row.Enum("PriorityTargetB", d.PriorityTargetB);
    row.Enum("SearchingTarget", d.SearchingTarget);
    row.Int("BaseAttack", d.baseAttack);
    row.Int("baseRange", d.baseRange);
    row.Int("BaseSpeed", d.baseSpeed);
    row.Int("Attack_LevelUp", d.Attack_LevelUp);
    row.Int("Attack_Merge", d.Attack_Merge);
    row.Int("Attack_PowerUp", d.Attack_PowerUp);
    // Thousandths here, not tenths: 50 becomes 0.05.
    row.Scaled("increaseSpeed", 0.001f, d.increaseSpeed);
    row.String("Image", d.imageStr);
    row.String("fireSound", d.fire_sound);
    row.String("explosionSound", d.explosionSound);
    row.String("target_txt", d.target_txt);
    row.String("story_txt", d.story_txt);
    row.String("skill_txt", d.skill_txt);
    row.String("name_txt", d.name_txt);
    if (!row.Ok()) {
        return std::nullopt;
    }
    return d;
}
