// How the player records reach the static tables (the tank, piece and level tables): through
// the one TableController, or not at all before it has loaded them.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"

/// The loaded tables, or nullptr (with one log line naming `who`) when there are none yet.
[[nodiscard]] inline const DataTable* PlayerTables(std::string_view who) {
    if (TableController::instance != nullptr && TableController::instance->dataTable != nullptr) {
        return TableController::instance->dataTable;
    }
    engine::Log::Error(std::string(who) + ": the static tables are not loaded");
    return nullptr;
}
