// The component types of the game's data and player records, listed once.
#include "game/data/RecordComponents.h"

#include "engine/app/EngineComponents.h"

void RegisterLocalizeKeyComponent();
void RegisterSaveDataComponent();
void RegisterTableControllerComponent();

void RegisterRecordComponents() {
    engine::RegisterEngineComponents();
    RegisterLocalizeKeyComponent();
    RegisterSaveDataComponent();
    RegisterTableControllerComponent();
}
