// The start-up call of the game's data and player records.
#pragma once

/// Registers the engine's component types and those of the game's data and player records
/// (table loading, localised texts, the save data). Later calls do nothing.
void RegisterRecordComponents();
