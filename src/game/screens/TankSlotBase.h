// One tank of the inventory's tank list (also the single tank shown by the information and the
// replace panels): its picture, level, piece progress, deck mark and selection frame.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "game/data/TankBaseData.h"
#include "game/player/InvenTankData.h"

namespace engine {
class Image;
class SceneObject;
class Slider;
class Text;
template <class T>
class ComponentFields;
}  // namespace engine
class CommonButton;
class Popup_Inven;

// The parts marked "may be absent" are left out of the information and replace panels' slots;
// every use of them is skipped when they are missing. `inven` may be left unset in a line
// template: Init finds the popup above the slot.
class TankSlotBase : public engine::Component {
  public:
    Popup_Inven* inven = nullptr;
    CommonButton* slot = nullptr;             // may be absent
    engine::SceneObject* goOff = nullptr;     // not-owned look, may be absent
    engine::SceneObject* goOn = nullptr;      // owned look, may be absent
    engine::SceneObject* goNormal = nullptr;  // piece bar while collecting
    engine::Slider* sliderNormalPiece = nullptr;
    engine::SceneObject* goFull = nullptr;  // enough pieces, or the top level
    engine::SceneObject* goLevelUp = nullptr;
    std::vector<engine::Image*> imgTankBG;
    std::vector<engine::Image*> imgTank;
    engine::Text* textLevel = nullptr;
    engine::Text* textPiece = nullptr;
    engine::SceneObject* goDeckIn = nullptr;  // in the selected deck, may be absent
    engine::SceneObject* goSelect = nullptr;  // selection frame, may be absent

    /// Shows tank kind `listIndex` as the inventory holds it, with its mark for deck
    /// `selectDeck`; hides the slot when the inventory has no such kind.
    void Init(int listIndex, int selectDeck);
    /// Shows the deck mark exactly when the tank is in deck `selectDeck`.
    void DeckInUpdate(int selectDeck);
    /// Shows or hides the selection frame.
    void SelectOnOff(bool isOn);

    /// The tank kind shown (its table index).
    [[nodiscard]] int ListIndex() const { return _listindex; }

    static void DescribeFields(engine::ComponentFields<TankSlotBase>& fields);

  private:
    int _listindex = -1;
    std::optional<InvenTankData> _invenInfo;
    std::optional<TankBaseData> _tableInfo;
    bool _isInit = false;
};
