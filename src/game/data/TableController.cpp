// The table controller: creates and loads the DataTable at start-up.
#include "game/data/TableController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"

// Publishes the controller and loads the static tables in InitCache, and lets its scene object
// outlive scene changes.
MB_REGISTER_COMPONENT(TableController);

void TableController::Init() {
    BaseController::Init();
    GetObject().KeepAcrossSceneChanges();
}

void TableController::InitCache() {
    instance = this;
    _dataTable = std::make_unique<DataTable>();
    dataTable = _dataTable.get();
    // A failed load is only logged; dataTable stays set, so it may point to partly filled tables.
    if (!_dataTable->LoadData()) {
        engine::Log::Error("TableController: the static tables did not load (see above)");
    }
}

void TableController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}
