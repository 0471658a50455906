// A deck line: which of its three slots show, and what.
#include "game/screens/StageDeckItemLine.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/data/ConstValue.h"
#include "game/screens/Popup_Stage.h"
#include "game/screens/StageDeckItem.h"

// Lays one line of a saved deck over its slots. Init stores the deck and line numbers and
// SetDeckItem works from them, so it can run again to refresh the line after the deck changes.
MB_REGISTER_COMPONENT(StageDeckItemLine, &StageDeckItemLine::DescribeFields);

void StageDeckItemLine::DescribeFields(engine::ComponentFields<StageDeckItemLine>& fields) {
    fields.Add("deck", &StageDeckItemLine::deck);
}

void StageDeckItemLine::Init(Popup_Stage* stage, int select, int line) {
    _popupStage = stage;
    _selectDeck = select;
    _lineIdx = line;
    SetDeckItem();
}

void StageDeckItemLine::SetDeckItem() {
    const std::vector<int>* tanks = Popup_Stage::Deck(_selectDeck);
    const int count = tanks != nullptr ? static_cast<int>(tanks->size()) : 0;
    for (int k = 0; k < static_cast<int>(deck.size()); ++k) {
        StageDeckItem* slot = deck[static_cast<std::size_t>(k)];
        if (slot == nullptr) {
            continue;
        }
        const int p = _lineIdx * Popup_Stage::LineItemMax + k;
        const bool shown = p < ConstValue::GAMESTART_DECK_LIMIT || p < count;
        slot->GetObject().SetActive(shown);
        if (shown) {
            slot->Init(_selectDeck, p);
        }
    }
}
