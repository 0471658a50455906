// A fixture for the player records: a fresh engine, an empty data folder, an in-memory
// preferences store, a fake clock at 2024-03-10 15:30 and small tables of our own (8 tank
// kinds, upgrade steps to levels 2..4, player levels 1..3), with SaveData started on demand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/FakeClock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SafeFile.h"
#include "engine/platform/ScopedPrefs.h"
#include "engine/platform/TempFolder.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/SaveData.h"
#include "support/EngineTest.h"

namespace player_test {

inline const engine::Ticks kStart = engine::Clock::FromDate(2024, 3, 10, 15, 30);
inline const engine::Ticks kToday = engine::Clock::FromDate(2024, 3, 10);
inline const engine::Ticks kTomorrow = engine::Clock::FromDate(2024, 3, 11);

/// Levels 1..3 need 100, 200 and 300 experience; steps to level 2, 3, 4 cost 10/20/30 pieces
/// and 1000/2000/3000 gold.
inline void FillTables(DataTable& table) {
    for (int kind = 0; kind < 8; ++kind) {
        TankBaseData row;
        row.tankindex = kind;
        row.tankName = "kind" + std::to_string(kind);
        table.dic_TankBaseData.insert(kind, row);
    }
    for (int level = 2; level <= 4; ++level) {
        table.dic_PieceLevelData.insert(
            level, PieceData{level, (level - 1) * 10, std::int64_t{(level - 1) * 1000}});
    }
    for (int level = 1; level <= 3; ++level) {
        table.dic_LevelData.insert(level, LevelData{level, level * 100, 0, 0});
    }
}

class PlayerTest : public engine::test::EngineTest {
  protected:
    PlayerTest() {
        FillTables(table);
        EXPECT_TRUE(engine::DataFolder::Use(folder.Path()));
        InstallTables();
    }
    ~PlayerTest() override {
        engine.reset();
        TableController::instance = nullptr;
    }

    /// Starts SaveData as the game does (its start-up runs at once).
    SaveData* Start() { return Make("SaveData")->AddComponent<SaveData>(); }
    /// Ends the run (every record goes away with SaveData) and starts a new one.
    SaveData* Restart() {
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        InstallTables();
        return Start();
    }

    [[nodiscard]] std::filesystem::path File(const std::string& name) const {
        return folder.Path() / name;
    }
    /// The text the file holds now, or "<none>".
    [[nodiscard]] std::string TextOf(const std::string& name) const {
        return SaveData::ReadDataFile(File(name)).value_or("<none>");
    }
    [[nodiscard]] std::string RawOf(const std::string& name) const {
        return engine::testing::ReadRaw(File(name));
    }
    /// Writes a container holding `text` as the file, bypassing the game.
    void Put(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(SaveData::SaveDataFile(text, File(name)));
    }

    engine::testing::TempFolder folder;
    engine::ScopedPrefs prefs;
    engine::FakeClock clock{kStart};
    DataTable table;

  private:
    void InstallTables() {
        auto* controller = Make("TableController")->AddComponent<TableController>();
        controller->dataTable = &table;
        TableController::instance = controller;
    }
};

}  // namespace player_test
