// One line of the inventory's tank list: four tank slots, the kinds 4 x line to 4 x line + 3.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine
class TankSlotBase;

class InvenTankLine : public engine::Component {
  public:
    std::vector<TankSlotBase*> tank;  // four, set in the template

    /// Shows in slot i the kind i + 4 x `line` when the inventory has it, hides it otherwise.
    void Init(int line, int selectDeck);
    /// Every slot's deck mark for deck `selectDeck`.
    void DeckChangeUpdateLine(int selectDeck);
    /// Shows or hides the selection frame of the slot of kind `listindex`, when it is here.
    void SelectOnOffUpdate(int listindex, bool isOn);

    [[nodiscard]] int LineIndex() const { return _lineIdx; }

    static void DescribeFields(engine::ComponentFields<InvenTankLine>& fields);

  private:
    int _lineIdx = 0;
};
