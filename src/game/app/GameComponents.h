// The game's start-up call: every component type scene and template files may name.
#pragma once

/// Registers every component type of the engine, the records and the game. The program, the
/// tests, the benchmarks and the fuzzers call it once at start-up; later calls do nothing.
void RegisterGameComponents();
