// The long-lived owner of the one DataTable; everything else reaches the tables through
// TableController::instance->dataTable.
#pragma once

#include <memory>

#include "game/data/BaseController.h"
#include "game/data/DataTable.h"

class TableController : public BaseController {
  public:
    /// The one controller, set by InitCache; nullptr before and after its life.
    static inline TableController* instance = nullptr;

    /// The tables, once InitCache has run (nullptr before); owned by this controller.
    DataTable* dataTable = nullptr;

    /// The shared controller start-up (InitCache, InitLocalize), then keeps its scene object
    /// across scene changes.
    void Init() override;
    /// Becomes `instance`, creates the DataTable and loads every table (a data error is logged
    /// by the loader and the tables after the faulty one stay empty).
    void InitCache() override;

  protected:
    void OnDestroy() override;

  private:
    std::unique_ptr<DataTable> _dataTable;
};
