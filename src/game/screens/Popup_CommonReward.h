// The reward popup: a title, a description and one icon-and-amount line per reward. Unless it
// only shows a result, it is also where bought and gifted rewards reach the wallet and the
// inventory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "game/ui/PopupBase.h"
#include "game/ui/RewardItem.h"

namespace engine {
class Image;
class ObjectTemplate;
class ScrollView;
class SceneObject;
class Text;
class Transform;
template <class T>
class ComponentFields;
}  // namespace engine
class CommonButton;

class Popup_CommonReward : public PopupBase {
  public:
    // Set in the template.
    CommonButton* close = nullptr;
    CommonButton* confirm = nullptr;
    engine::Text* text_title = nullptr;
    engine::ScrollView* sr = nullptr;
    /// The slot made for each line; it has the image "icon" and the text "text_count".
    std::shared_ptr<const engine::ObjectTemplate> goBaseSlot;
    engine::Transform* tsRoot = nullptr;
    engine::Text* text_desc = nullptr;

    static void DescribeFields(engine::ComponentFields<Popup_CommonReward>& fields);

    /// First hand-out: both buttons close the popup.
    void InitUI() override;
    /// Opens and plays the reward sound.
    void OpenPopup() override;
    /// Fills the popup with `rewardItem` in order, replacing the slots of the last showing;
    /// with `isResult` false every line is credited (gold, gems, pieces, fuel above the cap,
    /// a tank kind). `callback` (may be empty) runs after the popup has closed.
    void Init(const std::string& title, const std::string& desc,
              const std::vector<RewardItem>& rewardItem, bool isResult, engine::Action<> callback);
    /// The base close, then the block layer goes under every open popup, then the callback.
    void ClosePopup(bool bEscape) override;

    [[nodiscard]] const std::vector<engine::SceneObject*>& rewardSlots() const {
        return _goRewardSlot;
    }

    /// Pays one reward line into the saved data: gold, gems, tank pieces, fuel (above the cap
    /// of the time charge, then the fuel displays are told) or a tank kind.
    static void Credit(const RewardItem& item);

    /// Canvas units of the longest side of a line's icon, and of a tank's picture.
    static constexpr float kIconBox = 110;
    static constexpr float kTankIconBox = 150;

    /// Lines the list shows without scrolling; a longer list scrolls in a box of this height
    /// and a part, so that the cut line shows there is more.
    static constexpr int kLinesUnscrolled = 4;

  private:
    /// Sizes the list's box to `lines` lines and the panel around it, moving the header, the
    /// description and the OK button with the panel's edges.
    void FitToLines(int lines);
    /// Scales the icon (at its native size) so that its longest side is `box` units.
    static void FitIcon(engine::Image& icon, float box);

    bool _isInit = false;
    std::vector<engine::SceneObject*> _goRewardSlot;
    engine::Action<> _callback;
};
