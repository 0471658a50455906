// One page of the world map, a recycled list cell: its background, the layout group of its
// twenty stage buttons, and the closing cloud of the last page.
#pragma once

#include <vector>

#include "game/ui/RecycleScrollItem.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine
class WorldMapButton;

class WorldMapItem : public CustomUI::RecycleScrollItem {
  public:
    /// The layout groups of the page: its direct children named "StageButtonGroupPattern...",
    /// in child order.
    std::vector<engine::SceneObject*> stageButtonPattern;

    /// Once per cell object: finds the layout groups, the twenty buttons of
    /// "StageButtonGroup", "EndCloud" and the page image.
    void Init() override;
    /// True for a row of the world-map table.
    [[nodiscard]] bool IsInData(int index) override;
    /// Shows page indexOfData(): a page without stages (the cloud on the last one), or the
    /// layout group (page - 1) mod 5 with stages (page - 1) x 20 .. + 19.
    void OnUpdateData() override;
    /// The page's current size (also kept as its view size).
    engine::Vec2 GetScrollitemSize() override;
    /// The page's background at its native size, widened to the reference width when the
    /// interface canvas matches the width.
    void SetImage();
    /// Enters stage `index` of this page.
    void MovotoStageGame(int index);

    [[nodiscard]] int stagePage() const { return _stagePage; }
    [[nodiscard]] const std::vector<WorldMapButton*>& stageButtons() const {
        return _stageButtonArray;
    }
    [[nodiscard]] engine::SceneObject* endCloud() const { return _endCloud; }

  private:
    std::vector<WorldMapButton*> _stageButtonArray;
    int _stagePage = -1;
    engine::Image* _stageImage = nullptr;
    engine::SceneObject* _endCloud = nullptr;
};
