// What saving the player's records costs: one crash-safe save of each record (text, container,
// temporary file, fsync, renames), and the text and container work alone without the disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "BenchFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DataFolder.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/InvenDataText.h"
#include "game/player/SaveData.h"
#include "game/player/SaveFileContainer.h"

namespace {

// A running game's player data: the 14 tank kinds, five decks, SaveData started on a fresh
// data folder.
class PlayerRun {
  public:
    PlayerRun() {
        for (int kind = 0; kind < 14; ++kind) {
            TankBaseData row;
            row.tankindex = kind;
            _table.dic_TankBaseData.insert(kind, row);
        }
        auto* controller =
            engine::SceneObject::Create("TableController")->AddComponent<TableController>();
        controller->dataTable = &_table;
        TableController::instance = controller;
        _ok = engine::DataFolder::Use(_folder.Path());
        engine::SceneObject::Create("SaveData")->AddComponent<SaveData>();
        for (int kind = 0; kind < 14; ++kind) {
            SaveData::invenData->GainTankPiece(kind, 10 * kind);
        }
        for (int deck = 1; deck < 5; ++deck) {
            for (int kind = 0; kind < 6; ++kind) {
                SaveData::invenData->AddDeckTank(deck, (kind + deck) % 14);
            }
        }
    }
    ~PlayerRun() { TableController::instance = nullptr; }
    PlayerRun(const PlayerRun&) = delete;
    PlayerRun& operator=(const PlayerRun&) = delete;

    [[nodiscard]] bool Ok() const { return _ok && SaveData::baseData != nullptr; }

  private:
    BenchFolder _folder;
    engine::Engine _engine;
    DataTable _table;
    bool _ok = false;
};

template <bool (*Save)()>
void BM_Save(benchmark::State& state) {
    PlayerRun run;
    if (!run.Ok()) {
        state.SkipWithError("no data folder");
        return;
    }
    for (auto _ : state) {
        if (!Save()) {
            state.SkipWithError("the save failed");
            break;
        }
    }
}
BENCHMARK(BM_Save<&SaveData::Save_BaseData>)
    ->Name("BM_SaveBaseData")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save<&SaveData::Save_InvenData>)
    ->Name("BM_SaveInvenData")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save<&SaveData::Save_ShopData>)
    ->Name("BM_SaveShopData")
    ->Unit(benchmark::kMicrosecond);

// The part of an inventory save that is not the disk: the text and its container.
void BM_InvenTextAndContainer(benchmark::State& state) {
    PlayerRun run;
    for (auto _ : state) {
        const std::string text = InvenDataText::Write(*SaveData::invenData);
        benchmark::DoNotOptimize(SaveFileContainer::Encode(text, 123456, 654321));
    }
}
BENCHMARK(BM_InvenTextAndContainer)->Unit(benchmark::kMicrosecond);

// The reading side of a start-up load of the inventory: container check and text.
void BM_InvenContainerAndParse(benchmark::State& state) {
    PlayerRun run;
    const auto bytes =
        SaveFileContainer::Encode(InvenDataText::Write(*SaveData::invenData), 123456, 654321);
    for (auto _ : state) {
        const auto text = SaveFileContainer::Decode(bytes);
        benchmark::DoNotOptimize(InvenDataText::Parse(*text));
    }
}
BENCHMARK(BM_InvenContainerAndParse)->Unit(benchmark::kMicrosecond);

}  // namespace
