// One line of the inventory's deck row: three deck slots, positions 3 x line to 3 x line + 2.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine
class InvenDeckTank;

class InvenDeckTankLine : public engine::Component {
  public:
    std::vector<InvenDeckTank*> deck;  // three, set in the template

    /// Shows deck `select`'s positions of line `line`: a position is shown when it is below 6
    /// or below the deck's length, hidden otherwise.
    void Init(int select, int line);

    static void DescribeFields(engine::ComponentFields<InvenDeckTankLine>& fields);

  private:
    int _selectDeck = -1;
    int _lineIdx = 0;
};
