// A slow endless spin about the screen axis: one full turn every `playtime` seconds while the
// object is enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

namespace engine {
template <class T>
class ComponentFields;
}

class RotationObjAni : public engine::Component {
  public:
    /// Seconds of scaled time per full turn (set in the template). Must be positive.
    float playtime = 10;

    static void DescribeFields(engine::ComponentFields<RotationObjAni>& fields);

  protected:
    void OnEnable() override;

  private:
    engine::FrameTask Rotate();

    engine::TaskHandle _co;
};
