// The victory popup: the stars of the clear, the battle's gold balance line by line, the
// experience bar filling (with a level-up popup at each new level) and the stage rewards, paid
// as soon as the result is shown. A rewarded advert pays them once more; replay restarts the
// battle for fuel; claim and close lead back to the world map.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/FrameTask.h"
#include "game/ui/PopupBase.h"
#include "game/ui/RewardItem.h"

namespace engine {
class Slider;
class Text;
template <class T>
class ComponentFields;
}  // namespace engine
class BattleReportView;
class CommonButton;
class ScaleAnimation;
class StageRewardItem;

class Popup_Result : public PopupBase {
  public:
    /// The order of the balance lines and of the values ShowResult is given.
    enum class E_RESULTINFO : std::int32_t {
        KILLED = 0,     // gold for destroyed enemies
        REFUND = 1,     // gold from the tanks refunded at the end
        CREATE = 2,     // gold spent on tanks (negative)
        REINFORCE = 3,  // gold spent on reinforcements (negative)
        GAIN_GOLD = 4,  // the sum, paid to the wallet
    };

    static constexpr int REWARD_ITEM_MAX = 5;

    /// The title text; set in the template.
    engine::Text* result = nullptr;

    static void DescribeFields(engine::ComponentFields<Popup_Result>& fields);

    /// First call: finds the widgets under "Context", hides the stars, binds the buttons and
    /// writes the replay price.
    void InitUI() override;
    /// Fills the popup for a clear with `star` stars (0-3) after a best of `beforeStar`, by a
    /// player who was at `beforeLevel` with `beforeExp` before gaining `getExp`; `resultValue`
    /// holds the five balance values in E_RESULTINFO order. Pays the rewards won.
    void ShowResult(int star, int beforeLevel, double beforeExp, int getExp,
                    const std::vector<std::int64_t>& resultValue, int beforeStar);
    /// Opens, plays the clear sound, shows the level before the gain and starts the star and
    /// experience animations.
    void OpenPopup() override;
    /// The back key (`bEscape`) also leads to the world map once the popup has closed.
    void ClosePopup(bool bEscape) override;

    /// The rewards won by this result (doubled in place after a watched advert, tanks aside).
    [[nodiscard]] const std::vector<RewardItem>& rewardList() const { return _rewardList; }
    [[nodiscard]] bool levelupPopupOpen() const { return _bLevelupPopup; }

  private:
    void RewardClaim();
    void OnClaim();
    void OnClaimTwice();
    void OnAdvertResult(bool success);
    void OnReplay();
    void OnClose();
    engine::FrameTask StarAnim();
    engine::FrameTask GainExp();
    [[nodiscard]] static int NeedExp(int level);
    void SetExpText(std::int64_t exp, std::int64_t need);

    std::array<ScaleAnimation*, 3> _starAin{};
    CommonButton* _claim = nullptr;
    CommonButton* _claim_twice = nullptr;
    CommonButton* _replayButton = nullptr;
    CommonButton* _closeButton = nullptr;
    bool _isInit = false;
    BattleReportView* _details = nullptr;
    bool _bLevelupPopup = false;
    std::vector<engine::Text*> _resultValue;
    engine::Slider* _expSlider = nullptr;
    engine::Text* _userLevel = nullptr;
    engine::Text* _userExp = nullptr;
    engine::Text* _gameFuel = nullptr;
    int _beforeLv = 0;
    double _beforeExp = 0;
    int _getExp = 0;
    int _getStar = 0;
    std::vector<StageRewardItem*> _rewardItem;
    std::vector<RewardItem> _rewardList;
};
