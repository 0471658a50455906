// The game's sound: one looping music track with a delayed start and a fade-in, interface
// effects from a fixed list, and tank sounds on pooled players so that many overlap. Keeps the
// music and effect volumes and mute switches in the preferences store.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/FrameTask.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/AudioClip.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/app/E_BgmSoundList.h"
#include "game/app/E_EffectSoundList.h"
#include "game/data/Singleton.h"

// Clips are named in the scene by resource path ("Sound/Bgm/World"); a path without a sound
// is logged when the scene loads and leaves its slot empty, and an empty slot plays nothing.
class SoundController : public Singleton<SoundController> {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    engine::AudioSource* bgm = nullptr;
    engine::AudioSource* effect = nullptr;
    /// The parent of the tank-sound players.
    engine::SceneObject* tsTank = nullptr;
    /// The template of a tank-sound player (it carries a SoundBase).
    std::shared_ptr<const engine::ObjectTemplate> tankBase;
    /// Music clips in E_BgmSoundList order.
    std::vector<Clip> bgmList;
    /// Effect clips in E_EffectSoundList order.
    std::vector<Clip> effectList;
    /// Tank sounds loaded so far, by resource path.
    engine::OrderedMap<std::string, Clip> tankEffectList;

    engine::TaskHandle _coBGM;
    engine::TaskHandle _coEffect;
    engine::TaskHandle _coTank;

    float bgmVolume = 1;
    float effectVolume = 1;
    bool bgmMute = false;
    bool effectMute = false;

    /// Mutes or unmutes the music (`isBGM`) or the effects and stores the switch at once.
    void MuteChange(bool isBGM, bool value);
    /// Sets the music or effect volume (0..1) at once; VolumeSave keeps it.
    void VolumeChange(bool isBGM, float value);
    /// Stores both volumes in the preferences store.
    void VolumeSave();

    /// Starts track `key` after `delay` seconds of scaled time with a 5 s fade-in, replacing a
    /// start still waiting; the track playing now goes on until then. None changes nothing.
    void PlayBgmSound(E_BgmSoundList key, float delay);
    /// Plays effect `key` once after `delay` seconds of scaled time, dropping an effect still
    /// waiting; a key beyond the list plays nothing (but still drops it).
    void PlayEffectSound(E_EffectSoundList key, float delay);
    void PlayEffectSound(const Clip& clip, float delay);
    /// Plays the tank sound at resource path `soundPath` on a pooled player; `delay` is unused.
    void PlayTankSound(const std::string& soundPath, float delay);

    /// Scene-file setters: the clips at these resource paths, in order.
    void SetBgmList(const std::vector<std::string>& paths);
    void SetEffectList(const std::vector<std::string>& paths);

  protected:
    /// Survives scene changes and reads the stored volumes and mutes; it does not register
    /// itself or remove other sound controllers (Instance finds it on first use).
    void Awake() override;

  private:
    engine::FrameTask BgmSoundPlay(Clip audio, float delay);
    engine::FrameTask EffectSoundPlay(Clip clip, float delay);
    [[nodiscard]] static std::vector<Clip> LoadClips(const std::vector<std::string>& paths);

    std::set<std::string, std::less<>> _missingTankSounds;  // logged once, not looked up again
};
