// One day of the login-gift cycle in the daily reward popup: the day's title, up to three gifts
// with their counts, and whether the day is claimed, claimable now, or waiting with a countdown.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
class SceneObject;
class Text;
template <class T>
class ComponentFields;
}  // namespace engine
class RemainTimeText;

class DailyGiftSlot : public engine::Component {
  public:
    static constexpr int kGiftPlaces = 3;

    // Set in the template.
    engine::Text* text_day = nullptr;
    /// The gift places, their icons and their counts (kGiftPlaces of each).
    std::vector<engine::SceneObject*> go_Gift;
    std::vector<engine::Image*> img_gift;
    std::vector<engine::Text*> text_count;
    /// Shown when this day can be claimed now (it carries the claim button).
    engine::SceneObject* goClaim = nullptr;
    /// Shown when this day has been claimed in the current cycle.
    engine::SceneObject* goClear = nullptr;
    /// Shown while this day is next but not yet due.
    engine::SceneObject* goTime = nullptr;
    RemainTimeText* remainTime = nullptr;

    /// Shows day `day` (from 1): its title, the gifts of its table row, and its state. A day
    /// without a row keeps the template's look.
    void Init(int day);
    /// Recomputes claimed / claimable / waiting from the player's login-gift cycle.
    void StateUpdate();

    [[nodiscard]] int Day() const { return _day; }

    static void DescribeFields(engine::ComponentFields<DailyGiftSlot>& fields);

  private:
    int _day = 0;
};
