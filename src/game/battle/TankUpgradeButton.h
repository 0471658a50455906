// One reinforce button of the battle HUD: a deck tank's picture, level, count on the grid,
// reinforcement level and the price of the next reinforcement.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "game/player/InvenTankData.h"

namespace engine {
class Image;
class SceneObject;
class Text;
template <class T>
class ComponentFields;
}  // namespace engine

class CommonButton;

class TankUpgradeButton : public engine::Component {
  public:
    engine::Action<int> Del_ReinForceTank;

    // Set in the scene.
    engine::SceneObject* _block = nullptr;
    engine::Text* tankCount = nullptr;
    engine::Text* tankLevel = nullptr;
    engine::Text* tankReinforceCount = nullptr;
    engine::Text* tankUpgradeFee = nullptr;
    engine::Image* tankImage = nullptr;

    static void DescribeFields(engine::ComponentFields<TankUpgradeButton>& fields);

    /// The deck tank's saved record (a copy); empty for a slot without a tank.
    [[nodiscard]] const std::optional<InvenTankData>& tankInfo() const { return _tankInfo; }
    [[nodiscard]] std::int32_t tankCountValue() const { return _tankCount; }
    [[nodiscard]] std::int64_t upgradeFee() const { return _upgradeFee; }

    /// Gives the button its tank (the one-time set-up runs on the first call).
    void SetTankData(const InvenTankData& record);
    /// No tank of the kind on the grid.
    void ResetGame();
    /// Shows the reinforcement level, the next price and whether it is affordable.
    void RefreshUI();
    /// One tank of the kind more (true) or less (false) on the grid.
    void AddTankCount(bool bAdd);

  private:
    void OnButtonDownUpgrade();

    std::optional<InvenTankData> _tankInfo;
    CommonButton* _myButton = nullptr;
    engine::Image* _myButtonImage = nullptr;
    std::int64_t _upgradeFee = 0;
    std::int32_t _tankCount = 0;
    bool bInit = false;
};
