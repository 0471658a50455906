// A line of three tank slots in the stage popup's deck list.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine
class Popup_Stage;
class StageDeckItem;

class StageDeckItemLine : public engine::Component {
  public:
    std::vector<StageDeckItem*> deck;  // the line's slots

    /// Shows line `line` of saved deck `select`.
    void Init(Popup_Stage* stage, int select, int line);
    /// Slot k shows deck position line x 3 + k: always within the first six positions (an
    /// empty mark when the deck is shorter), beyond them only while the deck reaches there.
    void SetDeckItem();

    [[nodiscard]] Popup_Stage* PopupStage() const { return _popupStage; }
    [[nodiscard]] int LineIndex() const { return _lineIdx; }

    static void DescribeFields(engine::ComponentFields<StageDeckItemLine>& fields);

  private:
    Popup_Stage* _popupStage = nullptr;
    int _selectDeck = 0;
    int _lineIdx = 0;
};
