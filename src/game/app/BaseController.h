// The base of the game's controllers: Init builds the controller's state (InitCache), then
// fills its texts (InitLocalize).
#pragma once

#include "engine/core/Component.h"

class BaseController : public engine::Component {
  public:
    /// InitCache, then InitLocalize.
    virtual void Init() {
        InitCache();
        InitLocalize();
    }
    /// Fills the controller's texts; nothing by default.
    virtual void InitLocalize() {}
    /// Looks up scene objects and builds the controller's state.
    virtual void InitCache() = 0;
};
