// Loading a battle's resources ahead of play.
#include "game/battle/BattlePreload.h"

#include <string>

#include "engine/resources/Resources.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/text/StringFormat.h"
#include "game/app/MainController.h"
#include "game/combat/MyBullet.h"
#include "game/data/ConstValue.h"
#include "game/data/DataTable.h"
#include "game/data/TableController.h"
#include "game/player/SaveData.h"
#include "game/ui/PopupController.h"

namespace {

// Requests a battle's sounds, atlas and templates ahead of use and discards the returned handles,
// since the loading itself is what counts. Load first takes what depends on the chapter or on
// nothing, then walks the chosen deck and passes each tank kind it finds to LoadTankSounds. The
// deck part needs the data tables, the inventory and the main controller, so it comes last and is
// left out when one of them is absent.
void LoadTankSounds(const TankBaseData& kind) {
    engine::Resources& resources = engine::Resources::Instance();
    // The two columns mark a missing sound differently, "none" here and "-" below; the marker must
    // not reach the loader as a file name.
    if (kind.fire_sound != "none") {
        (void)resources.LoadAudioClip("Sound/Effect/BulletFire/" + kind.fire_sound);
    }
    if (kind.explosionSound != "-") {
        (void)resources.LoadAudioClip("Sound/Effect/BulletFire/" + kind.explosionSound);
    }
}

}  // namespace

void BattlePreload::Load(int chapter) {
    engine::Resources& resources = engine::Resources::Instance();
    (void)resources.LoadAtlas("Monsters_chapter" + std::to_string(chapter));
    (void)resources.LoadAudioClip(MyBullet::kTornadoSound);
    (void)engine::ObjectTemplate::Load(MyBullet::kTornadoEffect);
    // The popup list is kept by hand: a further popup that a battle opens needs an entry here to
    // be loaded ahead. The path is basePath with the popup's name filled in.
    for (const E_POPUP popup : {E_POPUP::Pause, E_POPUP::Option, E_POPUP::Result,
                                E_POPUP::Result_Fail, E_POPUP::Levelup}) {
        (void)engine::ObjectTemplate::Load(
            engine::Format(PopupController::basePath, NameOf(popup)));
    }
    const DataTable* tables =
        TableController::instance != nullptr ? TableController::instance->dataTable : nullptr;
    // These are tested before selectedDeck and the inventory are read below.
    if (tables == nullptr || SaveData::invenData == nullptr ||
        MainController::instance == nullptr) {
        return;
    }
    const int deck = MainController::instance->selectedDeck;
    for (int slot = 0; slot < ConstValue::GAMESTART_DECK_LIMIT; ++slot) {
        // A slot whose index has no entry in the tank table gives a null kind and is skipped.
        const int index = SaveData::invenData->GetTableIndexOfDeck(deck, slot);
        if (const TankBaseData* kind = tables->dic_TankBaseData.find(index)) {
            LoadTankSounds(*kind);
        }
    }
}
