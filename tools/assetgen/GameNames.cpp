// Reading the tables with the game's DataTable keeps one definition of their columns and
// rules. A chapter's monsters are those its stages list ("appearEnemy") and those its enemy
// schedules start, since either may name a monster the chapter's atlas must draw.
#include "GameNames.h"

#include <algorithm>
#include <iostream>
#include <set>

#include "Catalog.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/ConstValue.h"
#include "game/data/DataTable.h"

namespace assetgen {
namespace {

// A problem reported against one of these tables makes Read fail, while a problem elsewhere only
// prints a warning.
constexpr std::array<std::string_view, 4> kNeededTables = {"TankBaseData", "StageData",
                                                           "MonsterBaseData", "WorldMapData"};

// The prefix makes each table under "Stage/" as essential as the four listed ones. "StageData" has
// no slash, so it counts only through the list.
bool Needed(const std::string& table) {
    return std::find(kNeededTables.begin(), kNeededTables.end(), table) != kNeededTables.end() ||
           table.starts_with("Stage/");
}

}  // namespace

std::optional<GameNames> GameNames::Read(const std::filesystem::path& assetsDir) {
    engine::Resources resources({assetsDir});
    engine::Resources::SetInstance(&resources);
    // The instance is a process-wide pointer to a local object. Being declared after `resources`,
    // this guard is destroyed first on every return path and clears the pointer before its target
    // dies. It leaves the instance null.
    struct Restore {
        ~Restore() { engine::Resources::SetInstance(nullptr); }
    } restore;

    DataTable table;
    DataProblems problems;
    table.LoadEveryTable(problems);

    GameNames names;
    for (const auto& [index, row] : table.dic_TankBaseData) {
        TankKind kind{index, "", row.imageStr, row.fire_sound, row.explosionSound};
        if (index >= 0 && static_cast<std::size_t>(index) < ConstValue::TankNameArray.size()) {
            kind.name = std::string(ConstValue::TankNameArray[static_cast<std::size_t>(index)]);
        } else {
            // An index beyond the fixed names gets a made-up one: row 40, if past the list's end,
            // becomes "kind40".
            kind.name = "kind" + std::to_string(index);
        }
        names.tanks.push_back(std::move(kind));
    }
    // Every fixed kind gets its pictures even when the table lacks its row.
    for (std::size_t i = 0; i < ConstValue::TankNameArray.size(); ++i) {
        const bool present =
            std::any_of(names.tanks.begin(), names.tanks.end(),
                        [&](const TankKind& k) { return k.index == static_cast<int>(i); });
        if (!present) {
            // A filled-in kind has no picture name and carries the two "no sound" words, which
            // TankSoundNames leaves out.
            names.tanks.push_back({static_cast<int>(i), std::string(ConstValue::TankNameArray[i]),
                                   "", std::string(catalog::kNoFireSound),
                                   std::string(catalog::kNoHitSound)});
        }
    }
    // Kinds added by the loop above sit at the end, so sorting puts them back in index order.
    std::sort(names.tanks.begin(), names.tanks.end(),
              [](const TankKind& a, const TankKind& b) { return a.index < b.index; });

    for (const auto& [index, row] : table.dic_MonsterData) {
        names.monsters.push_back({index, row.Name, row.bFlying});
    }
    for (const auto& [index, row] : table.dic_WorldMapData) {
        names.worldPages.push_back({index, row.endmap == 1, row.chapterName});
    }
    // Sets merge the two sources of monsters, drop repeats and give the ascending order that
    // monstersByChapter promises.
    std::map<int, std::set<int>> byChapter;
    for (const auto& [stageIndex, stage] : table.dic_StageData) {
        std::set<int>& chapter = byChapter[stage.chapter];
        chapter.insert(stage.appearEnemy.begin(), stage.appearEnemy.end());
        // The loader is given the stage's key plus one, so key 0 asks for stage 1. A null schedule
        // leaves just the monsters the stage row lists. Problems land in the same list as before,
        // so this loop must run before that list is judged below.
        if (const auto* schedule = table.LoadStageData(stage.chapter, stageIndex + 1, problems)) {
            for (const auto& [second, entry] : *schedule) {
                chapter.insert(entry.EnemyArray.begin(), entry.EnemyArray.end());
            }
        }
    }
    for (const auto& [chapter, monsters] : byChapter) {
        // The entry is created before filtering, so a chapter whose monsters are all unknown still
        // appears, with an empty list.
        std::vector<int>& list = names.monstersByChapter[chapter];
        for (const int m : monsters) {
            // Monster searches names.monsters, which therefore has to be filled before this point.
            if (names.Monster(m) != nullptr) {
                list.push_back(m);
            }
        }
    }

    bool fatal = false;
    for (const DataProblem& problem : problems) {
        const bool needed = Needed(problem.table);
        // No early exit here: every problem is printed, so one run shows all that needs mending.
        fatal = fatal || needed;
        std::cerr << "assetgen: " << (needed ? "error" : "warning") << ": table "
                  << problem.ToString() << "\n";
    }
    // Even with no fatal problem, a result without tanks or without any stage row is refused.
    if (fatal || names.tanks.empty() || names.monstersByChapter.empty()) {
        std::cerr << "assetgen: the tables under " << (assetsDir / "CSV").string()
                  << " do not give the names the pictures and sounds need\n";
        return std::nullopt;
    }
    return names;
}

// A linear search that returns null for an unknown index. The pointer refers into `monsters`, so
// it is valid only while that vector stays unchanged and alive.
const MonsterKind* GameNames::Monster(int index) const {
    const auto found = std::find_if(monsters.begin(), monsters.end(),
                                    [index](const MonsterKind& m) { return m.index == index; });
    return found == monsters.end() ? nullptr : &*found;
}

// The set both sorts the names and removes repeats, since several kinds may share a sound.
std::vector<std::string> GameNames::TankSoundNames() const {
    std::set<std::string> sounds;
    for (const TankKind& kind : tanks) {
        if (!kind.fireSound.empty() && kind.fireSound != catalog::kNoFireSound) {
            sounds.insert(kind.fireSound);
        }
        if (!kind.hitSound.empty() && kind.hitSound != catalog::kNoHitSound) {
            sounds.insert(kind.hitSound);
        }
    }
    return {sounds.begin(), sounds.end()};
}

}  // namespace assetgen
