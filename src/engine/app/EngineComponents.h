// The engine's start-up call: its component types and the sound decoder of its resources.
#pragma once

namespace engine {

/// Registers every component type of the engine (UI, audio, physics, camera, animation) so that
/// scene and template files can name them, and installs the audio decoder the resources use.
/// Programs, tests, benchmarks and fuzzers call it (or RegisterGameComponents) once at
/// start-up; later calls do nothing.
void RegisterEngineComponents();

}  // namespace engine
