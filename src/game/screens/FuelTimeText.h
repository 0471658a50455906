// The countdown to the next unit of recharged fuel (mm:ss), shown on the world screen while the
// fuel is below its maximum; it credits each unit as its interval ends.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

namespace engine {
class Text;
template <class T>
class ComponentFields;
}  // namespace engine

class FuelTimeText : public engine::Component {
  public:
    engine::Text* text_fuelChargeTime = nullptr;  // set in the scene

    static void DescribeFields(engine::ComponentFields<FuelTimeText>& fields);

  protected:
    /// Credits the fuel recharged while away, then runs the countdown.
    void OnEnable() override;

  private:
    engine::FrameTask SetTime();

    engine::TaskHandle _co;
};
