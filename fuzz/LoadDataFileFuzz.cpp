// Fuzzes the strict table loaders through the resource loader, as the game reads its files: the
// first byte picks a table (or an enemy schedule), the rest is its text. Any text is loaded or
// refused with problems that name the table; the lookups then work on what loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/DataTable.h"
#include "support/AtEnd.h"
#include "support/FuzzCheck.h"
#include "support/MemoryFolder.h"

namespace {

using fuzz::Check;

// Member initialisers run in declaration order and before the constructor body: folder has to come
// before root, which takes its path, and root is ready when the directories are made and the
// loader is built on it.
struct Scratch {
    Scratch() {
        std::filesystem::create_directories(root / "CSV/Stage/Phase1");
        resources = new engine::Resources({root});
        engine::Resources::SetInstance(resources);
    }
    fuzz::MemoryFolder folder{"data"};
    std::filesystem::path root = folder.Path();
    engine::Resources* resources = nullptr;
};

// Truncating drops what an earlier input left in the same file, and the stream closes on return,
// so the loader called next finds the whole text on disk.
void Write(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    // Made on the first input and never deleted, so the folder and the registered Resources
    // instance serve every later input.
    static Scratch* const scratch = new Scratch();
    if (size == 0) {
        return 0;
    }
    // One value more than there are tables: with n tables, a first byte of n picks the schedule
    // and n + 1 wraps round to table 0.
    const std::size_t pick = data[0] % (DataTable::kTableNames.size() + 1);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Inputs rewrite the same few paths, so a cached text from one input must not answer for the
    // next. Being declared before table, this object is destroyed after it.
    const fuzz::AtEnd clear([] { scratch->resources->ClearCache(); });

    DataTable table;
    DataProblems problems;
    if (pick == DataTable::kTableNames.size()) {
        Write(scratch->root / "CSV/Stage/Phase1/Stage01.csv", text);
        const auto* schedule = table.LoadStageData(1, 1, problems);
        // A schedule comes back exactly when no problem was noted: neither a silent refusal nor a
        // schedule with complaints passes.
        Check((schedule != nullptr) == problems.empty());
        for (const DataProblem& problem : problems) {
            Check(problem.table == "Stage/Phase1/Stage01");
        }
        return 0;
    }
    const std::string_view name = DataTable::kTableNames[pick];
    Write(scratch->root / "CSV" / (std::string(name) + ".csv"), text);
    const bool ok = table.LoadTable(name, problems);
    Check(ok == problems.empty());
    for (const DataProblem& problem : problems) {
        Check(problem.table == name && !problem.ToString().empty());
    }
    for (const auto& [kind, tank] : table.dic_TankBaseData) {
        // Levels below and far above any ordinary one are asked for too; a tank that loaded must
        // still give data for each.
        for (const int level : {1, 2, 10, -5, 1000000}) {
            Check(table.GetTankBaseDataOfLevel(kind, level).has_value());
        }
    }
    for (const auto& [index, stage] : table.dic_StageData) {
        // The level found is not judged; the call only has to get through whatever monster numbers
        // the row held.
        for (const std::int16_t monster : stage.appearEnemy) {
            (void)stage.GetEnemyLevel(monster);
        }
    }
    for (const auto& [key, entry] : table.dic_Localize) {
        // No language is chosen here, and the lookup must then give the entry's eng text.
        Check(table.GetText(key) == entry.eng);
    }
    return 0;
}
