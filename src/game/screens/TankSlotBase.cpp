// A tank of the inventory list: owned or not, level, pieces towards the next level.
#include "game/screens/TankSlotBase.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/DataTable.h"
#include "game/player/InvenData.h"
#include "game/screens/Popup_Inven.h"
#include "game/ui/CommonButton.h"

// Shows one tank kind of the player's inventory and passes presses on it to the inventory popup.
// Init takes the owned state and pieces from the inventory and the picture's name from the tank
// table, then picks the owned or the not-owned look. It can be called repeatedly to show another
// kind in the same slot; the button handler is attached only once. DeckInUpdate and SelectOnOff
// change a single mark without a full Init, and DeckInUpdate relies on the index that Init stored.
MB_REGISTER_COMPONENT(TankSlotBase, &TankSlotBase::DescribeFields);

void TankSlotBase::DescribeFields(engine::ComponentFields<TankSlotBase>& fields) {
    fields.Add("inven", &TankSlotBase::inven)
        .Add("slot", &TankSlotBase::slot)
        .Add("goOff", &TankSlotBase::goOff)
        .Add("goOn", &TankSlotBase::goOn)
        .Add("goNormal", &TankSlotBase::goNormal)
        .Add("sliderNormalPiece", &TankSlotBase::sliderNormalPiece)
        .Add("goFull", &TankSlotBase::goFull)
        .Add("goLevelUp", &TankSlotBase::goLevelUp)
        .Add("imgTankBG", &TankSlotBase::imgTankBG)
        .Add("imgTank", &TankSlotBase::imgTank)
        .Add("textLevel", &TankSlotBase::textLevel)
        .Add("textPiece", &TankSlotBase::textPiece)
        .Add("goDeckIn", &TankSlotBase::goDeckIn)
        .Add("goSelect", &TankSlotBase::goSelect);
}

void TankSlotBase::Init(int listIndex, int selectDeck) {
    _listindex = listIndex;
    if (inven == nullptr) {
        inven = GetObject().GetComponentInParent<Popup_Inven>();
    }
    const InvenData* invenData = Popup_Inven::Inven();
    const InvenTankData* entry =
        invenData != nullptr ? invenData->GetInvenData(listIndex) : nullptr;
    // A kind the inventory lacks hides the whole slot and leaves before the button is set up; a
    // later Init with a known kind shows it again and attaches the handler then.
    if (entry == nullptr) {
        GetObject().SetActive(false);
        return;
    }
    GetObject().SetActive(true);
    // This is a copy taken now: later changes to level or pieces appear only after another Init,
    // while the deck mark is read from the inventory on each update.
    _invenInfo = *entry;
    const DataTable* tables = Popup_Inven::Tables();
    const TankBaseData* row = tables != nullptr ? tables->GetTankData(listIndex) : nullptr;
    _tableInfo = row != nullptr ? std::optional<TankBaseData>(*row) : std::nullopt;

    if (_invenInfo->isGain) {
        Popup_Inven::Show(goOn, true);
        Popup_Inven::Show(goOff, false);
        DeckInUpdate(selectDeck);
        // Pieces needed for the next level; zero or less means there is no next level.
        const int need = invenData->GetNextLevelPiece(listIndex);
        Popup_Inven::Show(goLevelUp, true);
        // Both piece looks are cleared first and exactly one is switched on below, so nothing
        // remains from the kind shown before.
        Popup_Inven::Show(goNormal, false);
        Popup_Inven::Show(goFull, false);
        if (need <= 0) {
            // The top level: nothing more to collect, so a full bar and "Max" instead of a
            // fraction of nothing.
            Popup_Inven::SetText(textPiece, Popup_Inven::Localized(E_LocalizeKey::Max));
            Popup_Inven::Show(goFull, true);
        } else {
            Popup_Inven::SetText(textPiece,
                                 engine::Format("{0}/{1}", _invenInfo->remainPiece, need));
            // With 15 of 20 pieces the text is "15/20" and the bar stands at 0.75; with 20 or more
            // the full look replaces the bar. `need` is above zero in this branch, so the division
            // is defined.
            if (_invenInfo->remainPiece < need) {
                Popup_Inven::Show(goNormal, true);
                if (sliderNormalPiece != nullptr) {
                    sliderNormalPiece->SetValue(static_cast<float>(_invenInfo->remainPiece) /
                                                static_cast<float>(need));
                }
            } else {
                Popup_Inven::Show(goFull, true);
            }
        }
        Popup_Inven::SetText(textLevel, engine::Format("Lv.{0}", _invenInfo->level));
    } else {
        Popup_Inven::Show(goOn, false);
        Popup_Inven::Show(goOff, true);
        Popup_Inven::Show(goDeckIn, false);
        // A kind not owned has no level to raise: only its piece count shows, whatever look
        // this slot had for the kind it showed before.
        Popup_Inven::Show(goLevelUp, false);
        Popup_Inven::Show(goNormal, false);
        Popup_Inven::Show(goFull, false);
        Popup_Inven::SetText(textPiece, std::to_string(_invenInfo->remainPiece));
    }

    // Without a table row the images keep the sprite they already had.
    for (engine::Image* image : imgTank) {
        if (image != nullptr && _tableInfo) {
            Popup_Inven::SetTankSprite(image, _tableInfo->imageStr);
        }
    }
    // Each Init drops the selection frame, so a caller that wants this slot selected has to call
    // SelectOnOff(true) afterwards.
    SelectOnOff(false);

    if (!_isInit) {
        _isInit = true;
        if (slot != nullptr) {
            // The handler reads _listindex when pressed, not when attached, so a slot reused for
            // another kind reports the kind it shows now.
            slot->InitButton([this] {
                if (inven != nullptr) {
                    inven->OnClick_Tank_TankList(_listindex);
                }
            });
        }
    }
}

void TankSlotBase::DeckInUpdate(int selectDeck) {
    const InvenData* invenData = Popup_Inven::Inven();
    Popup_Inven::Show(goDeckIn,
                      invenData != nullptr && invenData->GetDeckInOut(selectDeck, _listindex));
}

void TankSlotBase::SelectOnOff(bool isOn) {
    Popup_Inven::Show(goSelect, isOn);
}
