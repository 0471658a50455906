// One tank slot of the stage popup's deck lines: the deck tank's picture and level, or the
// empty-slot mark.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class SceneObject;
class Text;
template <class T>
class ComponentFields;
}  // namespace engine
struct InvenTankData;
struct TankBaseData;

class StageDeckItem : public engine::Component {
  public:
    engine::Image* tankImg = nullptr;
    engine::SceneObject* goNone = nullptr;   // the empty-slot mark
    engine::SceneObject* goLevel = nullptr;  // the level badge
    engine::Text* textLevel = nullptr;

    /// Shows tank `listIndex` of saved deck `selectDeck`, or the empty slot when the deck has
    /// no such tank.
    void Init(int selectDeck, int listIndex);

    /// The shown tank's inventory entry and table row; nullptr for an empty slot.
    [[nodiscard]] const InvenTankData* InvenInfo() const { return _invenInfo; }
    [[nodiscard]] const TankBaseData* TableInfo() const { return _tableInfo; }

    [[nodiscard]] int SelectDeck() const { return _selectDeck; }
    [[nodiscard]] int ListIndex() const { return _listindex; }

    static void DescribeFields(engine::ComponentFields<StageDeckItem>& fields);

  private:
    void ShowEmpty();

    int _selectDeck = 0;
    int _listindex = 0;
    const InvenTankData* _invenInfo = nullptr;
    const TankBaseData* _tableInfo = nullptr;
};
