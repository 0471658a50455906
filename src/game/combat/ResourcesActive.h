// The marker on every pooled instance: set while the instance is handed out.
#pragma once

#include "engine/core/Component.h"

class ResourcesActive : public engine::Component {
  public:
    bool IsActive = false;
};
