// One slot of the inventory's deck row: the tank at one position of the selected deck, or an
// empty place.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "game/data/TankBaseData.h"
#include "game/player/InvenTankData.h"

namespace engine {
class Image;
class SceneObject;
class Text;
template <class T>
class ComponentFields;
}  // namespace engine
class CommonButton;
class Popup_Inven;

class InvenDeckTank : public engine::Component {
  public:
    Popup_Inven* inven = nullptr;  // found above the slot when the template leaves it unset
    CommonButton* slot = nullptr;
    engine::Image* tankBG = nullptr;
    engine::Image* tankImg = nullptr;
    engine::SceneObject* goLevel = nullptr;
    engine::Text* textLevel = nullptr;

    /// Shows the tank at position `listIndex` of deck `selectDeck`, or an empty place when the
    /// deck has none there.
    void Init(int selectDeck, int listIndex);

    /// The deck position shown.
    [[nodiscard]] int ListIndex() const { return _listindex; }

    static void DescribeFields(engine::ComponentFields<InvenDeckTank>& fields);

  private:
    int _selectDeck = -1;
    int _listindex = -1;
    std::optional<InvenTankData> _invenInfo;
    std::optional<TankBaseData> _tableInfo;
    bool _isInit = false;
};
