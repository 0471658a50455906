// One reward slot of the stage popup's reward lines and of the battle result's reward list:
// the reward's icon and amount, whether it was already earned and the stars it asks for.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "game/ui/RewardItem.h"

namespace engine {
class Image;
class SceneObject;
class Text;
template <class T>
class ComponentFields;
}  // namespace engine

class StageRewardItem : public engine::Component {
  public:
    /// The longest side of an icon as shown, canvas units: in the stage popup, in the result
    /// popup, and the same for a tank's picture.
    static constexpr float kIconBox = 100;
    static constexpr float kResultIconBox = 130;
    static constexpr float kTankBox = 150;
    static constexpr float kResultTankBox = 180;

    engine::Image* rewardImg = nullptr;           // the reward's icon
    engine::SceneObject* goNone = nullptr;        // the empty-slot mark
    engine::Text* text_count = nullptr;           // the amount
    engine::SceneObject* goComplete = nullptr;    // shown when the reward was already earned
    engine::SceneObject* goStarReward = nullptr;  // the star-requirement badge
    std::vector<engine::SceneObject*> goStar;     // the badge's stars, one to three shown

    /// Shows reward `item` (nothing: the empty slot) at list position `listIndex`. `star` is
    /// the best star count of the stage so far (-1 when never cleared): a star reward below it
    /// is marked as earned. `isResult` draws the larger icons of the result popup.
    void Init(int listIndex, std::optional<RewardItem> item, int star, bool isResult);

    [[nodiscard]] int ListIndex() const { return _listindex; }

    static void DescribeFields(engine::ComponentFields<StageRewardItem>& fields);

  private:
    int _listindex = 0;
};
