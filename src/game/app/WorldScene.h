// The world scene's starter: a short loading panel with three tips, then the world map and the
// world interface come on; the interface is hidden again when the scene ends.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/SceneObject.h"

namespace engine {
class ObjectTemplate;
}

class WorldScene : public engine::Component {
  public:
    /// The world map controller's object, inactive in the scene until Loading switches it on.
    engine::SceneObject* worldMapController = nullptr;
    /// The world interface ("Templates/WorldUI"), made once per run under the popup canvas
    /// when the popup controller has none yet.
    std::shared_ptr<const engine::ObjectTemplate> worldUITemplate;

    /// Tips "Loading.", "Loading..", "Loading..." for 0.5 s each, then the world map and the
    /// world interface on; scaled time.
    engine::FrameTask Loading();

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    /// The popup controller's world interface, made from the template when it has none.
    [[nodiscard]] engine::SceneObject* WorldUI();
};
