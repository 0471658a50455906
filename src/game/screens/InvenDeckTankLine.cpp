// A line of three deck slots in the inventory's deck row.
#include "game/screens/InvenDeckTankLine.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/data/ConstValue.h"
#include "game/player/InvenData.h"
#include "game/screens/InvenDeckTank.h"
#include "game/screens/Popup_Inven.h"

// Maps one line of the deck row to deck positions, and turns on and fills the slots whose position
// should be visible.
MB_REGISTER_COMPONENT(InvenDeckTankLine, &InvenDeckTankLine::DescribeFields);

void InvenDeckTankLine::DescribeFields(engine::ComponentFields<InvenDeckTankLine>& fields) {
    fields.Add("deck", &InvenDeckTankLine::deck);
}

void InvenDeckTankLine::Init(int select, int line) {
    _selectDeck = select;
    _lineIdx = line;
    const int count = Popup_Inven::DeckCount(select);
    for (std::size_t k = 0; k < deck.size(); ++k) {
        InvenDeckTank* place = deck[k];
        if (place == nullptr) {
            continue;
        }
        const int position = line * Popup_Inven::LineDeckMax + static_cast<int>(k);
        // Positions under the starting limit appear even when the deck is shorter, and the slot
        // then draws an empty place. Beyond the limit a deck of 7 shows position 6 and hides
        // position 7.
        const bool shown = position < ConstValue::GAMESTART_DECK_LIMIT || position < count;
        place->GetObject().SetActive(shown);
        if (shown) {
            place->Init(select, position);
        }
    }
}
