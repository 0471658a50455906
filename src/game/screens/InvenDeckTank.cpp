// A deck slot of the inventory: the deck's tank with its level, pressed to select it.
#include "game/screens/InvenDeckTank.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataTable.h"
#include "game/player/InvenData.h"
#include "game/screens/Popup_Inven.h"
#include "game/ui/CommonButton.h"

// Shows the tank at one deck position by joining two lookups: the deck entry from the inventory,
// then the table row its tableIndex names. Init may be called again for another deck or position,
// and a press is passed to the owning Popup_Inven with the position shown at that time.
MB_REGISTER_COMPONENT(InvenDeckTank, &InvenDeckTank::DescribeFields);

void InvenDeckTank::DescribeFields(engine::ComponentFields<InvenDeckTank>& fields) {
    fields.Add("inven", &InvenDeckTank::inven)
        .Add("slot", &InvenDeckTank::slot)
        .Add("tankBG", &InvenDeckTank::tankBG)
        .Add("tankImg", &InvenDeckTank::tankImg)
        .Add("goLevel", &InvenDeckTank::goLevel)
        .Add("textLevel", &InvenDeckTank::textLevel);
}

void InvenDeckTank::Init(int selectDeck, int listIndex) {
    _selectDeck = selectDeck;
    _listindex = listIndex;
    if (inven == nullptr) {
        inven = GetObject().GetComponentInParent<Popup_Inven>();
    }
    const InvenData* invenData = Popup_Inven::Inven();
    const InvenTankData* entry =
        invenData != nullptr ? invenData->GetInvenDataOfDeck(selectDeck, listIndex) : nullptr;
    const DataTable* tables = Popup_Inven::Tables();
    const TankBaseData* row =
        entry != nullptr && tables != nullptr ? tables->GetTankData(entry->tableIndex) : nullptr;
    // An entry without a table row is treated like an empty position. The stored copies are
    // dropped too, so nothing of the former tank remains.
    if (entry == nullptr || row == nullptr) {
        _invenInfo.reset();
        _tableInfo.reset();
        Popup_Inven::Enable(tankBG, false);
        Popup_Inven::Enable(tankImg, false);
        Popup_Inven::Show(goLevel, false);
        return;
    }
    // These are copies, so a later change in the inventory, such as a new level, shows only after
    // another Init.
    _invenInfo = *entry;
    _tableInfo = *row;
    Popup_Inven::Enable(tankBG, true);
    Popup_Inven::Enable(tankImg, true);
    Popup_Inven::SetTankSprite(tankImg, row->imageStr);
    Popup_Inven::Show(goLevel, true);
    Popup_Inven::SetText(textLevel, engine::Format("Lv.{0}", entry->level));
    // The button is bound once, at the first tank shown. The handler reads _listindex when
    // pressed, so it follows later Init calls without being bound again.
    if (!_isInit) {
        _isInit = true;
        if (slot != nullptr) {
            slot->InitButton([this] {
                if (inven != nullptr) {
                    inven->OnClick_Tank_Deck(_listindex);
                }
            });
        }
    }
}
