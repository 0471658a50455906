// Tank-sound players: one clip each, handed back to the pool once silent.
#include "game/app/SoundBase.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/app/SoundController.h"
#include "game/combat/ObjectManager.h"

// Plays one clip on a pooled object: SoundController::PlayTankSound hands the clip to SoundPlay,
// and Update gives the object back once nothing sounds.
MB_REGISTER_COMPONENT(SoundBase, [](engine::ComponentFields<SoundBase>& f) {
    f.Add("audiosource", &SoundBase::audiosource);
});

void SoundBase::SoundPlay(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (audiosource == nullptr) {
        return;
    }
    SoundController* sound = SoundController::Instance();
    audiosource->Stop();
    // Read once per clip; a later mute or volume change does not reach a sound already playing.
    audiosource->SetMute(sound->effectMute);
    audiosource->SetVolume(sound->effectVolume);
    audiosource->SetLoop(false);
    audiosource->PlayOneShot(clip);
}

void SoundBase::Update() {
    // Also returns a player that got no clip because effects are muted.
    if (audiosource == nullptr || !audiosource->IsPlaying()) {
        ObjectManager::ObjectDestroy(&GetObject(), false);
    }
}
