// Installing the engine's mixer and handing out voice ids.
#include "engine/audio/Mixer.h"

#include <atomic>

#include "engine/audio/HeadlessMixer.h"
#include "engine/core/CurrentService.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

Mixer*& InstalledMixer() {
    static Mixer* installed = nullptr;
    return installed;
}

}  // namespace

Mixer::~Mixer() {
    // A destroyed mixer must not stay installed: later Instance() calls would use freed memory.
    if (InstalledMixer() == this) {
        Log::Error("Mixer: the installed mixer was destroyed while installed; uninstalling it");
        InstalledMixer() = nullptr;
    }
}

Mixer& Mixer::Instance() {
    // A fresh headless mixer, with a warning the first time in the run.
    const auto silent = [] {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("Mixer: no audio mixer installed; sounds play silently");
        }
        return std::make_unique<HeadlessMixer>();
    };
    return CurrentService<Mixer>(InstalledMixer(), silent, [&silent]() -> Mixer& {
        static const std::unique_ptr<HeadlessMixer> fallback = silent();
        return *fallback;
    });
}

void Mixer::SetInstance(Mixer* mixer) {
    InstalledMixer() = mixer;
}

Mixer* Mixer::Installed() {
    return InstalledMixer();
}

VoiceId Mixer::NewVoiceId() {
    static std::atomic<VoiceId> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
