// A deck slot: the tank of a saved deck position, or the empty mark.
#include "game/screens/StageDeckItem.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/data/TankBaseData.h"
#include "game/player/InvenData.h"
#include "game/player/SaveData.h"
#include "game/screens/Popup_Stage.h"
#include "game/ui/Utils.h"

// Shows the tank at one position of a saved deck, or an empty mark. Init checks the position
// against the deck, resolves it to an inventory entry and from there to a table row, and fills the
// widgets only when both exist; otherwise ShowEmpty sets the opposite look. Both paths set the
// mark, the picture and the badge, so a slot can be filled again for another tank.
MB_REGISTER_COMPONENT(StageDeckItem, &StageDeckItem::DescribeFields);

void StageDeckItem::DescribeFields(engine::ComponentFields<StageDeckItem>& fields) {
    fields.Add("tankImg", &StageDeckItem::tankImg)
        .Add("goNone", &StageDeckItem::goNone)
        .Add("goLevel", &StageDeckItem::goLevel)
        .Add("textLevel", &StageDeckItem::textLevel);
}

void StageDeckItem::Init(int selectDeck, int listIndex) {
    _selectDeck = selectDeck;
    _listindex = listIndex;
    // Cleared before the checks, so an early return leaves the accessors null and not pointing at
    // the tank shown before.
    _invenInfo = nullptr;
    _tableInfo = nullptr;
    const std::vector<int>* deck = Popup_Stage::Deck(selectDeck);
    // A negative index is ruled out, and the size is cast to int so that both sides compare as
    // signed; a deck of 3 accepts 0 to 2.
    if (deck == nullptr || listIndex < 0 || listIndex >= static_cast<int>(deck->size())) {
        ShowEmpty();
        return;
    }
    const DataTable* table =
        TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
    _invenInfo = SaveData::invenData->GetInvenDataOfDeck(selectDeck, listIndex);
    _tableInfo = _invenInfo != nullptr && table != nullptr
                     ? table->GetTankData(_invenInfo->tableIndex)
                     : nullptr;
    if (_invenInfo == nullptr || _tableInfo == nullptr) {
        // A deck entry the inventory or the tank table does not know: shown as a gap rather
        // than as some other tank.
        engine::Log::Error("StageDeckItem '" + GetObject().Path() + "': deck " +
                           std::to_string(selectDeck) + " slot " + std::to_string(listIndex) +
                           " holds tank kind " + std::to_string((*deck)[listIndex]) +
                           ", which has no inventory entry or table row");
        // One lookup may have succeeded, for instance an inventory entry whose table row is
        // missing. Clearing both keeps the accessors either both set or both null.
        _invenInfo = nullptr;
        _tableInfo = nullptr;
        ShowEmpty();
        return;
    }
    if (goNone != nullptr) {
        goNone->SetActive(false);
    }
    if (tankImg != nullptr) {
        tankImg->SetEnabled(true);
        tankImg->SetSprite(CustomUtils::Utils::GetImageInAtlas("TanksAtlas", _tableInfo->imageStr));
    }
    if (goLevel != nullptr) {
        goLevel->SetActive(true);
    }
    if (textLevel != nullptr) {
        textLevel->SetText(std::to_string(_invenInfo->level));
    }
}

void StageDeckItem::ShowEmpty() {
    if (goNone != nullptr) {
        goNone->SetActive(true);
    }
    if (tankImg != nullptr) {
        tankImg->SetEnabled(false);
    }
    if (goLevel != nullptr) {
        goLevel->SetActive(false);
    }
}
