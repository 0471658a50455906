// The popup that greets a new player level and shows the gold and gems it brings (paid by the
// battle result; this popup only shows them).
#pragma once

#include <vector>

#include "game/ui/PopupBase.h"

namespace engine {
class Text;
template <class T>
class ComponentFields;
}  // namespace engine
class CommonButton;
class RewardItem_Horizontal;

class Popup_Levelup : public PopupBase {
  public:
    static void DescribeFields(engine::ComponentFields<Popup_Levelup>& fields);

    /// First hand-out: the close button under "Context", the level text "levelBG"/"level" and
    /// the reward lines of "RewardItemGrid".
    void InitUI() override;
    /// The level to greet at the next OpenPopup.
    void SetLevelData(int newlevel);
    /// Opens, plays the level-up sound and shows the level with its gold (first reward line)
    /// and gems (second) from the level table.
    void OpenPopup() override;
    void ClosePopup(bool bEscape) override;

    [[nodiscard]] int newLevel() const { return _newLevel; }
    [[nodiscard]] const std::vector<RewardItem_Horizontal*>& rewardItems() const {
        return _rewardItemArray;
    }

  private:
    CommonButton* _closeButton = nullptr;
    bool _isInit = false;
    int _newLevel = 0;
    engine::Text* _newLevelText = nullptr;
    std::vector<RewardItem_Horizontal*> _rewardItemArray;
};
