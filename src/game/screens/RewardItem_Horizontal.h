// One reward of the level-up popup: an icon and a signed amount side by side.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/data/ConstValue.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class RewardItem_Horizontal : public engine::Component {
  public:
    /// "+500" for a positive amount, "-500" otherwise; gold and gems get their icons, other
    /// kinds keep the icon the template gives.
    void SetReward(ConstValue::ITEM_TYPE moneyType, std::int64_t amount);

    [[nodiscard]] engine::Text* amountText() const { return _amount; }
    [[nodiscard]] engine::Image* itemImage() const { return _itemimage; }

  protected:
    /// Finds the amount text "REWORD" and the icon "rewardIcon" among the children.
    void Awake() override;

  private:
    engine::Text* _amount = nullptr;
    engine::Image* _itemimage = nullptr;
};
