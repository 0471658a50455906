// The world map: a bottom-first scrolling list of chapter pages over the world scene, opened at
// the player's progress; a stage button makes its stage the current one and opens the stage
// popup.
#pragma once

#include "engine/core/FrameTask.h"

#include <memory>
#include <vector>

#include "game/data/BaseController.h"
#include "game/ui/IRecycleScrollerDelegate.h"

namespace engine {
class ObjectTemplate;
class Sprite;
template <class T>
class ComponentFields;
}  // namespace engine
namespace CustomUI {
class RecycleScroll;
}

class WorldMapController : public BaseController, public CustomUI::IRecycleScrollerDelegate {
  public:
    /// Set when the component is created; nullptr once it is gone.
    static inline WorldMapController* instance = nullptr;

    /// The page backgrounds, by page (set in the scene).
    std::vector<std::shared_ptr<const engine::Sprite>> worldSprite;

    /// Builds the list of pages on "UICanvas/Scroll" and jumps to the player's progress.
    void InitCache() override;
    /// Makes stage `stageNum` the current stage and opens the stage popup; nothing for a stage
    /// without a row.
    void IntoStage(int stageNum);
    /// `worldSprite[index]`, or the first one for an index outside (nullptr without any).
    [[nodiscard]] std::shared_ptr<const engine::Sprite> GetWorldBG(int index) const;

    int GetNumberOfCells(CustomUI::RecycleScroll* scroller) override;
    /// 2560 for a page with stages; the first and last pages their background's height.
    float GetCellViewSize(CustomUI::RecycleScroll* scroller, int dataIndex) override;
    CustomUI::RecycleScrollItem* GetCellView(CustomUI::RecycleScroll* scroller, int dataIndex,
                                             int cellIndex) override;

    /// The stage the player plays next: the one after the highest cleared, stage 0 before any
    /// clear, the last stage once every stage is cleared.
    [[nodiscard]] int NextStage() const;
    /// Scrolls the map so that the button of `stageNum` lies in the middle of its view.
    void JumpToStage(int stageNum);

    /// The list of pages; nullptr before InitCache.
    [[nodiscard]] CustomUI::RecycleScroll* scroll() const { return _scroll; }

    static void DescribeFields(engine::ComponentFields<WorldMapController>& fields);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    /// After a swipe: carries the map on at most one view, then brings the nearest stage to the
    /// middle.
    engine::FrameTask SettleOnStage();

    std::shared_ptr<const engine::ObjectTemplate> _worldTemplate;
    CustomUI::RecycleScroll* _scroll = nullptr;
};
