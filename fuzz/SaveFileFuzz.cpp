// Fuzzes the save-file reader and SaveData's start-up on whatever a file holds: the first byte
// picks the file ("/BaseData.bin", "/InvenData.bin", "/ShopData.bin" or the previous copy of
// one) and whether the rest is the file's raw content or a text to put in a good container (so
// that mutations reach the record readers behind the checksum). Start-up must end with all three
// records and a good file for each (unless they come from a newer version, which are left as
// they are); a text that decodes must encode and decode back to itself. Then the records are
// worked on. Every input sees the same moment on the clock, so an input does the same whenever
// it runs; most inputs are damaged files that start-up sets aside, which leaves the three records
// exactly as on a first run: the records were already worked on in that state, so that is done
// once, not again for each of them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/FakeClock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DataFolder.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/SaveData.h"
#include "game/player/SaveFileContainer.h"
#include "support/FuzzCheck.h"
#include "support/MemoryFolder.h"

namespace {

using fuzz::Check;

const char* const kFiles[] = {"BaseData.bin",     "InvenData.bin",     "ShopData.bin",
                              "BaseData.bin.bak", "InvenData.bin.bak", "ShopData.bin.bak"};

const char* const kRecordFiles[] = {"/BaseData.bin", "/InvenData.bin", "/ShopData.bin"};

/// Starts SaveData on `folder` as the game does and checks the outcome: the three record files'
/// texts afterwards (none when the saves are newer and nothing was written).
std::vector<std::string> StartUp(const std::filesystem::path& folder, DataTable* table) {
    auto* controller =
        engine::SceneObject::Create("TableController")->AddComponent<TableController>();
    controller->dataTable = table;
    TableController::instance = controller;
    engine::SceneObject::Create("SaveData")->AddComponent<SaveData>();
    Check(SaveData::baseData && SaveData::invenData && SaveData::shopData);
    std::vector<std::string> texts;
    // Saves from a newer version are left untouched (and the game writes nothing that run);
    // otherwise start-up leaves a good file for each record.
    if (!SaveData::SavesAreNewer()) {
        Check(SaveData::baseData->version == SaveData::version);
        for (const char* file : kRecordFiles) {
            auto text = SaveData::ReadDataFile(folder.string() + file);
            Check(text.has_value() && !text->empty());
            texts.push_back(std::move(*text));
        }
    }
    return texts;
}

/// A player's work on the records, whatever was loaded.
void WorkOnRecords() {
    (void)SaveData::baseData->SetGold(-1);
    SaveData::baseData->ChargeFuelByTime();
    (void)SaveData::baseData->AddUserExp(5);
    SaveData::invenData->GainTankPiece(0, 1);
    (void)SaveData::invenData->UpgradeLevel(0);
    (void)SaveData::invenData->isDeckMax(0);
    (void)SaveData::shopData->UpdateGemShopResetTime();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::MemoryFolder scratch("save");
    static const engine::FakeClock clock(engine::Clock::FromDate(2024, 5, 4, 10, 0));
    const std::filesystem::path& folder = scratch.Path();
    static DataTable* table = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        auto* tables = new DataTable();
        for (int kind = 0; kind < 14; ++kind) {
            TankBaseData row;
            row.tankindex = kind;
            tables->dic_TankBaseData.insert(kind, row);
        }
        return tables;
    }();
    // A first run (an empty folder), with the records worked on once in that state.
    static const std::vector<std::string> firstRun = [&folder] {
        Check(engine::DataFolder::Use(folder));
        std::vector<std::string> texts;
        {
            engine::Engine engine;
            texts = StartUp(folder, table);
            WorkOnRecords();
        }
        TableController::instance = nullptr;
        return texts;
    }();
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> content(data + 1, size - 1);

    // The reader on its own.
    if (const auto text = SaveFileContainer::Decode(content)) {
        Check(SaveFileContainer::Decode(SaveFileContainer::Encode(*text)) == *text);
    }

    // Start-up on a folder where that content is one of the files.
    scratch.Empty();
    const std::string name = kFiles[(data[0] & 0x07) % std::size(kFiles)];
    const bool wrapped = (data[0] & 0x08) != 0;
    {
        const std::vector<std::uint8_t> bytes =
            wrapped ? SaveFileContainer::Encode(std::string_view(
                          reinterpret_cast<const char*>(content.data()), content.size()))
                    : std::vector<std::uint8_t>(content.begin(), content.end());
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    Check(engine::DataFolder::Use(folder));
    {
        engine::Engine engine;
        if (StartUp(folder, table) != firstRun) {
            WorkOnRecords();
        }
    }
    TableController::instance = nullptr;
    return 0;
}
