// The battle scene's starter: resets the loading panel and switches the battle on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/SceneObject.h"

class MainScene : public engine::Component {
  public:
    /// The game controller's object, inactive in the scene until Loading switches it on.
    engine::SceneObject* gameController = nullptr;

    /// Hides the loading panel and starts the battle, at once.
    engine::FrameTask Loading();

  protected:
    void Awake() override;
};
