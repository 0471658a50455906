// One enemy-kind slot of the stage popup: the enemy's front picture and whether it flies, or
// the empty-slot mark.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class SceneObject;
template <class T>
class ComponentFields;
}  // namespace engine

class StageMonsterItem : public engine::Component {
  public:
    engine::Image* monsterImg = nullptr;
    engine::SceneObject* goNone = nullptr;    // the empty-slot mark
    engine::Image* monsterTypeImg = nullptr;  // air or ground

    /// Shows enemy kind `listIndex` of the current stage, or the empty slot past its kinds.
    void Init(int listIndex);

    [[nodiscard]] int ListIndex() const { return _listindex; }

    static void DescribeFields(engine::ComponentFields<StageMonsterItem>& fields);

  private:
    void ShowEmpty();

    int _listindex = 0;
};
