// The names the generator takes from the game's tables: tank kinds with their picture and sound
// names, monsters, which monsters each chapter shows, and the world map's pages.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct TankKind {
    int index = 0;
    std::string name;  // the kind's short name: the fixed name list's entry for its index
    std::string imageStr;
    std::string fireSound;
    std::string hitSound;
};

struct MonsterKind {
    int index = 0;
    std::string name;
    bool flying = false;
};

struct WorldPage {
    int index = 0;  // the row's key (chapter number)
    bool endmap = false;
    std::string chapterName;
};

struct GameNames {
    std::vector<TankKind> tanks;  // the fixed short-name kinds, then any extra table rows
    std::vector<MonsterKind> monsters;
    std::map<int, std::vector<int>> monstersByChapter;  // chapter -> monster indexes, ascending
    std::vector<WorldPage> worldPages;                  // in table row order

    /// Reads the tables under `assetsDir`/CSV through the game's own table loader. Problems in
    /// the tables the generator needs are printed and give nullopt; problems in others are
    /// printed as warnings.
    [[nodiscard]] static std::optional<GameNames> Read(const std::filesystem::path& assetsDir);

    [[nodiscard]] const MonsterKind* Monster(int index) const;
    /// Every tank fire and hit sound name (not the "no sound" words), sorted, each once.
    [[nodiscard]] std::vector<std::string> TankSoundNames() const;
};

}  // namespace assetgen
