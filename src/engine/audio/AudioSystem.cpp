// The per-engine hook that advances the mixer.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Connects one frame hook per engine, through which the mixer receives that engine's unscaled
// frame time. The registry records which engines already have a hook: the constructor adds an
// entry, and the destructor removes it once the hook's callable lets go of the system.
std::vector<std::pair<const Engine*, const AudioSystem*>>& Registry() {
    static std::vector<std::pair<const Engine*, const AudioSystem*>> registry;
    return registry;
}

}  // namespace

void AudioSystem::Attach(Engine& engine) {
    // A second hook on the same engine would advance the mixer twice a frame, and headless voices
    // would run at double speed.
    for (const auto& entry : Registry()) {
        if (entry.first == &engine) {
            return;
        }
    }
    // The hook's callable is the owner; it goes with the engine's hooks.
    std::shared_ptr<AudioSystem> system(new AudioSystem(engine));
    engine.Hooks(FramePhase::Animation).Connect(engine, [system, &engine] {
        Mixer::Instance().Advance(engine.GetTime().UnscaledDeltaTime());
    });
}

void AudioSystem::AttachCurrent() {
    if (!Engine::HasCurrent()) {
        Log::Error("AudioSystem: no engine is running; sounds will not advance");
        return;
    }
    Attach(Engine::Current());
}

AudioSystem::AudioSystem(Engine& engine) {
    Registry().emplace_back(&engine, this);
}

AudioSystem::~AudioSystem() {
    std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
}

}  // namespace engine
