// Starting a stage's battle without the world map.
#include "game/battle/bot/StageStart.h"

#include <string>

#include "engine/core/Log.h"
#include "game/app/MainController.h"
#include "game/app/SceneController.h"
#include "game/data/ConstValue.h"
#include "game/data/TableController.h"
#include "game/player/SaveData.h"
#include "game/ui/Utils.h"

// Checks that the game is up and that the stage and deck exist, then records the choice in
// MainController and leaves the payment to MoveToGame. The scene change sits in the callback, so
// whether the callback ran is what separates a started battle from a lack of fuel.
bool StageStart::Start(int stageNumber, int deck) {
    if (MainController::instance == nullptr || TableController::instance == nullptr ||
        TableController::instance->dataTable == nullptr || SaveData::baseData == nullptr) {
        engine::Log::Error("StageStart: the game has not started up; stage " +
                           std::to_string(stageNumber) + " not started");
        return false;
    }
    // Stages count from 1 but the table's keys from 0, so stage 1 looks up key 0.
    const StageData* stage =
        TableController::instance->dataTable->dic_StageData.find(stageNumber - 1);
    if (stage == nullptr) {
        engine::Log::Error("StageStart: the stage table has no stage " +
                           std::to_string(stageNumber));
        return false;
    }
    if (deck < 0 || deck >= ConstValue::INVEN_DECK_MAX) {
        engine::Log::Error("StageStart: there is no deck " + std::to_string(deck));
        return false;
    }
    MainController::instance->curStage = *stage;
    MainController::instance->selectedDeck = deck;
    bool paid = false;
    // The callback holds a reference to the local paid, which is read right after the call, so
    // this relies on MoveToGame running it before returning.
    CustomUtils::Utils::MoveToGame({}, [&paid] {
        paid = true;
        SceneController::Instance()->MoveScene(ConstValue::SCENENAME::MainScene);
    });
    if (!paid) {
        engine::Log::Warning("StageStart: not enough fuel for stage " +
                             std::to_string(stageNumber));
    }
    return paid;
}
