// The daily login gift: one slot per day of the cycle with its gifts and state, and the claim
// button of the day that is due, which records the claim and shows the gifts in the reward popup.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/ui/PopupBase.h"
#include "game/ui/RewardItem.h"

namespace engine {
class ObjectTemplate;
class SceneObject;
}  // namespace engine
class CommonButton;
class DailyGiftSlot;
struct DailyLoginGiftData;

class Popup_DailyReward : public PopupBase {
  public:
    // Set in the template.
    CommonButton* close = nullptr;
    /// Slot i shows day i + 1. When the template lists none, one is made from `slotTemplate`
    /// under each of `slotPlaces`.
    std::vector<DailyGiftSlot*> slot;
    std::shared_ptr<const engine::ObjectTemplate> slotTemplate;
    std::vector<engine::SceneObject*> slotPlaces;

    /// First call only: the close button closes the popup and every day's claim button claims.
    void InitUI() override;
    /// Closes the popup, then grants the gifts of the day that is due: records the claim (the
    /// cycle moves on, the next claim waits for midnight) and shows them in the reward popup.
    /// A day without a table row, or one with more gifts than places, grants nothing.
    void Onclick_Claim();

    /// The reward lines of a day's gifts (gems, fuel, gold, then a random tank's pieces, whose
    /// kind is drawn now); nullopt when the day has more kinds of gift than a day can hold.
    [[nodiscard]] static std::optional<std::vector<RewardItem>> GetGiftList(
        const DailyLoginGiftData& row);

    static void DescribeFields(engine::ComponentFields<Popup_DailyReward>& fields);

  protected:
    void Awake() override;
    /// Every showing redraws each day from the player's cycle.
    void OnEnable() override;

  private:
    void MakeSlots();

    bool _isInit = false;
};
