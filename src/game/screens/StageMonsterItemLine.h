// A line of three enemy-kind slots in the stage popup's enemy list.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine
class Popup_Stage;
class StageMonsterItem;

class StageMonsterItemLine : public engine::Component {
  public:
    std::vector<StageMonsterItem*> monster;  // the line's slots

    /// Shows line `line` of the current stage's enemy kinds.
    void Init(Popup_Stage* stage, int line);
    /// Slot k shows enemy kind line x 3 + k: always within the first six (an empty mark when
    /// the stage has fewer), beyond them only while the stage has that many.
    void SetMonsterItem();

    [[nodiscard]] Popup_Stage* PopupStage() const { return _popupStage; }
    [[nodiscard]] int LineIndex() const { return _lineIdx; }

    static void DescribeFields(engine::ComponentFields<StageMonsterItemLine>& fields);

  private:
    Popup_Stage* _popupStage = nullptr;
    int _lineIdx = 0;
};
