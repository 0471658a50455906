// Music with a delayed fade-in, interface effects and pooled tank-sound players.
#include "game/app/SoundController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/app/SoundBase.h"
#include "game/combat/ObjectManager.h"
#include "game/player/PlayerPrefsData.h"

// Plays music, interface effects and tank sounds, each by its own route. Music and interface
// effects each have one task handle, so a new request replaces the one still waiting. Tank sounds
// skip the tasks: each takes a pooled SoundBase player, with loaded clips cached by path. Awake
// loads the volumes and mutes that the three routes share, and MuteChange and VolumeChange alter
// them.
MB_REGISTER_COMPONENT(SoundController, [](engine::ComponentFields<SoundController>& f) {
    f.Add("bgm", &SoundController::bgm)
        .Add("effect", &SoundController::effect)
        .Add("tsTank", &SoundController::tsTank)
        .Add("tankBase", &SoundController::tankBase)
        .Add("bgmList", &SoundController::SetBgmList)
        .Add("effectList", &SoundController::SetEffectList);
});

namespace {

// The clamp keeps the result between a and b even when s runs past 1, as the last step of a fade
// does.
float Lerp(float a, float b, float s) {
    return a + (b - a) * std::clamp(s, 0.0f, 1.0f);
}

}  // namespace

void SoundController::Awake() {
    GetObject().KeepAcrossSceneChanges();
    bgmMute = PlayerPrefsData::GetIntData(ePlayerPrefsData::BGM_Mute, 0) == 1;
    bgmVolume = PlayerPrefsData::GetFloatData(ePlayerPrefsData::BMG_Volume, 1);
    effectMute = PlayerPrefsData::GetIntData(ePlayerPrefsData::Effect_Mute, 0) == 1;
    effectVolume = PlayerPrefsData::GetFloatData(ePlayerPrefsData::Effect_Volume, 1);
    if (bgm != nullptr) {
        // Mute and volume are separate on the player, so unmuting brings back the chosen volume.
        bgm->SetMute(bgmMute);
        bgm->SetVolume(bgmVolume);
    }
    if (effect != nullptr) {
        effect->SetMute(effectMute);
        effect->SetVolume(effectVolume);
    }
    tankEffectList.clear();
}

std::vector<SoundController::Clip> SoundController::LoadClips(
    const std::vector<std::string>& paths) {
    std::vector<Clip> clips;
    clips.reserve(paths.size());
    for (const std::string& path : paths) {
        // A missing sound is logged by the loader; its slot stays so the others keep their keys.
        clips.push_back(engine::Resources::Instance().LoadAudioClip(path));
    }
    return clips;
}

void SoundController::SetBgmList(const std::vector<std::string>& paths) {
    // A clip's position is its E_BgmSoundList value, so reordering the paths changes which track a
    // key plays.
    bgmList = LoadClips(paths);
}

void SoundController::SetEffectList(const std::vector<std::string>& paths) {
    effectList = LoadClips(paths);
}

void SoundController::MuteChange(bool isBGM, bool value) {
    engine::AudioSource* player = isBGM ? bgm : effect;
    // The switch is kept and stored even without a player.
    if (player != nullptr) {
        player->SetMute(value);
    }
    (isBGM ? bgmMute : effectMute) = value;
    PlayerPrefsData::SetIntData(isBGM ? ePlayerPrefsData::BGM_Mute : ePlayerPrefsData::Effect_Mute,
                                value ? 1 : 0);
}

void SoundController::VolumeChange(bool isBGM, float value) {
    engine::AudioSource* player = isBGM ? bgm : effect;
    if (player != nullptr) {
        // During a fade-in the task sets the volume again in the next frame, but it reads
        // bgmVolume each time and so heads for the new value.
        player->SetVolume(value);
    }
    (isBGM ? bgmVolume : effectVolume) = value;
}

void SoundController::VolumeSave() {
    PlayerPrefsData::SetFloatData(ePlayerPrefsData::BMG_Volume, bgmVolume);
    PlayerPrefsData::SetFloatData(ePlayerPrefsData::Effect_Volume, effectVolume);
}

void SoundController::PlayBgmSound(E_BgmSoundList key, float delay) {
    if (_coBGM.IsRunning()) {
        // A fade cut short leaves the track at full volume; a start still waiting is dropped.
        if (bgm != nullptr) {
            bgm->SetVolume(bgmVolume);
        }
        StopTask(_coBGM);
    }
    // Checked after the stop above, so None also drops a start still waiting; a track already
    // playing carries on.
    if (key == E_BgmSoundList::None) {
        return;
    }
    const auto index = static_cast<std::size_t>(key);
    // An empty slot passes this test and is caught in BgmSoundPlay after the delay.
    if (static_cast<int>(key) >= 0 && index < bgmList.size()) {
        _coBGM = StartTask("BgmSoundPlay", BgmSoundPlay(bgmList[index], delay));
    }
}

engine::FrameTask SoundController::BgmSoundPlay(Clip audio, float delay) {
    // The player is not touched during the delay, which lets the previous track play on until
    // SetClip.
    co_await engine::WaitSeconds(delay);
    if (bgm == nullptr || audio == nullptr) {
        co_return;  // no player, or the track's sound is missing (logged when it was named)
    }
    bgm->SetClip(audio);
    bgm->SetLoop(true);
    bgm->Play();
    float t = 0;
    while (t < 1) {
        // Adding 0.2 per second brings t to 1 in 5 seconds.
        t += engine::Time::Delta() * 0.2f;
        bgm->SetVolume(Lerp(0, bgmVolume, Lerp(0, bgmVolume, t)));
        co_await engine::NextFrame();
    }
    // The nested Lerp applies bgmVolume twice: at volume 0.5 the loop ends at 0.25, and this line
    // sets the full 0.5. At volume 1 the loop already ends there.
    bgm->SetVolume(bgmVolume);
}

void SoundController::PlayEffectSound(E_EffectSoundList key, float delay) {
    // Only a waiting effect is dropped. One that already sounds has left its task, which ends as
    // soon as the clip is handed to the player.
    StopTask(_coEffect);
    const auto index = static_cast<std::size_t>(key);
    if (static_cast<int>(key) >= 0 && index < effectList.size()) {
        _coEffect = StartTask("EffectSoundPlay", EffectSoundPlay(effectList[index], delay));
    }
}

void SoundController::PlayEffectSound(const Clip& clip, float delay) {
    StopTask(_coEffect);
    // The clip is not checked here; EffectSoundPlay ignores a null one once the delay is over.
    _coEffect = StartTask("EffectSoundPlay", EffectSoundPlay(clip, delay));
}

engine::FrameTask SoundController::EffectSoundPlay(Clip clip, float delay) {
    co_await engine::WaitSeconds(delay);
    if (effect != nullptr && clip != nullptr) {
        effect->PlayOneShot(clip);
    }
}

void SoundController::PlayTankSound(const std::string& soundPath, float /*delay*/) {
    Clip clip;
    // A path is looked up among the loaded clips first, then among the known missing ones, so each
    // path goes to the loader at most once in this controller's life.
    if (const Clip* known = tankEffectList.find(soundPath)) {
        clip = *known;
    } else if (!_missingTankSounds.contains(soundPath)) {
        clip = engine::Resources::Instance().LoadAudioClip(soundPath);
        if (clip != nullptr) {
            tankEffectList.insert(soundPath, clip);
        } else {
            // Tanks fire many times a second: the loader's one line is enough.
            _missingTankSounds.insert(soundPath);
        }
    }
    if (clip == nullptr) {
        return;
    }
    if (tsTank == nullptr || tankBase == nullptr) {
        engine::Log::Warning("SoundController: no tank-sound player template or parent in '" +
                             GetObject().Path() + "'");
        return;
    }
    engine::SceneObject* player =
        ObjectManager::CreateSceneObject(&tsTank->GetTransform(), tankBase, engine::Vec3{},
                                         engine::Vec3{}, engine::Vec3::One(), false);
    if (player == nullptr) {
        return;
    }
    // When effects are muted the player is still created but gets no clip, and SoundBase::Update
    // sends it back to the pool.
    if (auto* base = player->GetComponent<SoundBase>(); base != nullptr && !effectMute) {
        base->SoundPlay(clip);
    }
}
