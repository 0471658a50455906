// The world scene's starter: a short loading panel with three tips, then the world map comes on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/SceneObject.h"

class WorldScene : public engine::Component {
  public:
    /// The world map controller's object, inactive in the scene until Loading switches it on.
    engine::SceneObject* worldMapController = nullptr;

    /// Tips "Loading.", "Loading..", "Loading..." for 0.5 s each, then the world map on;
    /// scaled time.
    engine::FrameTask Loading();

  protected:
    void Awake() override;
};
