// One stage button of a world map page: its locked or open look, its number and stars, and the
// press that enters the stage.
#pragma once

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

class WorldMapButton : public engine::Component {
  public:
    /// Told the button's index on a press of an open stage; empty until the page sets it.
    engine::Action<int> Del_OnEventStagebutton;
    /// The button's index within its page, 0..19.
    int btnIndex = 0;

    /// First call only: finds the image, "LockImg", "StageNum" and the three
    /// "Achievement/Star_{k}" frames with their "star", and attaches the press handler.
    void InitCache();
    /// Shows stage `stageNum` (0-based): open (blue, numbered) for every cleared stage and the
    /// next one, otherwise grey and locked; star frames once cleared, filled by its stars.
    void SetStageData(int stageNum);

    [[nodiscard]] bool IsEnableStage() const { return _bEnableStage; }

  private:
    void OnPress();

    std::vector<engine::SceneObject*> _starBgArray;
    std::vector<engine::SceneObject*> _starArray;
    bool _bInit = false;
    bool _bEnableStage = false;
    engine::Image* _buttonImage = nullptr;
    engine::SceneObject* _lockImg = nullptr;
    engine::Text* _stageNumTxt = nullptr;
};
