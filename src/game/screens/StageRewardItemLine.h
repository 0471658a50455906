// A line of three reward slots in the stage popup's reward list.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/ui/RewardItem.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine
class Popup_Stage;
class StageRewardItem;

class StageRewardItemLine : public engine::Component {
  public:
    std::vector<StageRewardItem*> reward;  // the line's slots

    /// Shows line `line` of the reward list `item`.
    void Init(Popup_Stage* stage, int line, std::vector<RewardItem> item);
    /// Slot k shows reward line x 3 + k (empty past the list), marked as earned when the
    /// stage's best clear already gave it.
    void SetRewardItem();

    [[nodiscard]] Popup_Stage* PopupStage() const { return _popupStage; }
    [[nodiscard]] int LineIndex() const { return _lineIdx; }

    static void DescribeFields(engine::ComponentFields<StageRewardItemLine>& fields);

  private:
    Popup_Stage* _popupStage = nullptr;
    int _lineIdx = 0;
    std::vector<RewardItem> _item;
};
