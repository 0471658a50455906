// A line of four tank slots in the inventory's tank list.
#include "game/screens/InvenTankLine.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/player/InvenData.h"
#include "game/screens/Popup_Inven.h"
#include "game/screens/TankSlotBase.h"

// Maps one line of the tank list to inventory indexes and passes deck and selection changes on to
// its slots. Init comes first, as the two update methods rely on the indexes and visibility it
// set.
MB_REGISTER_COMPONENT(InvenTankLine, &InvenTankLine::DescribeFields);

void InvenTankLine::DescribeFields(engine::ComponentFields<InvenTankLine>& fields) {
    fields.Add("tank", &InvenTankLine::tank);
}

void InvenTankLine::Init(int line, int selectDeck) {
    _lineIdx = line;
    const InvenData* invenData = Popup_Inven::Inven();
    for (std::size_t i = 0; i < tank.size(); ++i) {
        TankSlotBase* slot = tank[i];
        if (slot == nullptr) {
            continue;
        }
        const int index = static_cast<int>(i) + Popup_Inven::LineTankMax * line;
        if (invenData != nullptr && invenData->GetInvenData(index) != nullptr) {
            slot->Init(index, selectDeck);
        } else {
            slot->GetObject().SetActive(false);
        }
    }
}

void InvenTankLine::DeckChangeUpdateLine(int selectDeck) {
    for (TankSlotBase* slot : tank) {
        // Slots hidden by Init have no kind to mark, so they are passed over.
        if (slot != nullptr && slot->GetObject().ActiveSelf()) {
            slot->DeckInUpdate(selectDeck);
        }
    }
}

void InvenTankLine::SelectOnOffUpdate(int listindex, bool isOn) {
    const InvenData* invenData = Popup_Inven::Inven();
    if (invenData == nullptr || invenData->GetInvenData(listindex) == nullptr) {
        return;
    }
    // Slots are matched by the index they hold, so a line without this kind changes nothing.
    for (TankSlotBase* slot : tank) {
        if (slot != nullptr && slot->ListIndex() == listindex) {
            slot->SelectOnOff(isOn);
        }
    }
}
