// The base of the game's controllers: Init looks up what the controller needs, then fills texts.
#pragma once

#include "engine/core/Component.h"

class BaseController : public engine::Component {
  public:
    virtual void Init() {
        InitCache();
        InitLocalize();
    }
    /// Fills the controller's texts; nothing by default.
    virtual void InitLocalize() {}
    /// Looks up scene objects and builds the controller's state.
    virtual void InitCache() = 0;
};
