// The intro scene's starter: the app's start-up (tables, popups, user info) and the enter
// button that moves to the world scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "game/app/MainController.h"
#include "game/ui/CommonButton.h"

class IntroScene : public engine::Component {
  public:
    CommonButton* enterButton = nullptr;
    MainController* mainController = nullptr;

    /// Binds the enter button to the move to the world scene and starts the main controller;
    /// one step, at once.
    engine::FrameTask Loading();

  protected:
    /// Gives the canvases their draw order and starts Loading.
    void Awake() override;
};
