// A labelled figure of a tank (title, value, up/down arrow), kept for a tank comparison panel
// that no screen has yet.
#pragma once

#include "engine/core/Component.h"
#include "game/data/ConstValue.h"

namespace engine {
class Image;
class Text;
template <class T>
class ComponentFields;
}  // namespace engine
struct TankBaseData;

class SelectTankInfoItem : public engine::Component {
  public:
    /// Finds the children "title", "value" and "arrow" and writes the member name of
    /// `infoType` ("ATTACK") into the title. A missing child is logged and left out.
    void Init(ConstValue::TANK_INFO_TYPE infoType);
    /// Does nothing: the figures are not compared anywhere yet.
    void SetData(ConstValue::TANK_INFO_TYPE infoType, const TankBaseData& tankinfo);

    [[nodiscard]] engine::Text* Title() const { return _infoTypeTitle; }
    [[nodiscard]] engine::Text* Value() const { return _infoValue; }
    [[nodiscard]] engine::Image* Arrow() const { return _infoUpDown; }

    static void DescribeFields(engine::ComponentFields<SelectTankInfoItem>& fields);

  private:
    engine::Text* _infoTypeTitle = nullptr;
    engine::Text* _infoValue = nullptr;
    engine::Image* _infoUpDown = nullptr;
};
