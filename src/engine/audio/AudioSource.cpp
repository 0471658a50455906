// Playing clips and one-shots through the mixer.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Plays one main clip and any number of overlapping one-shots as mixer voices, and keeps the voice
// ids so that volume, mute and stop reach sounds already running. Id 0 means no voice. Both ways
// of playing pass through Playable first, and disabling the component stops everything it started.
// The main voice's PCM is held beside its id, since position and progress are worked out from that
// buffer.
void AudioSource::DescribeFields(ComponentFields<AudioSource>& fields) {
    fields.Add("clip", &AudioSource::_clip)
        .Add("loop", &AudioSource::_loop)
        .Add("mute", &AudioSource::_mute)
        .Add("volume", &AudioSource::_volume)
        .Add("playOnAwake", &AudioSource::_playOnAwake);
}

MB_REGISTER_COMPONENT(AudioSource, &AudioSource::DescribeFields);

// The mixer is touched only when something is left to stop.
AudioSource::~AudioSource() {
    // OnDisable has stopped everything for a source that ever ran; this covers the others.
    if (_voice != 0 || !_oneShots.empty()) {
        Stop();
    }
}

// Setting the same clip again leaves it playing. A different one stops the main voice but doesn't
// start the new clip, and one-shots play on.
void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip != _clip && _voice != 0) {
        Mixer::Instance().StopVoice(_voice);
        _voice = 0;
        _voicePcm = nullptr;
    }
    _clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice != 0) {
        Mixer::Instance().SetVoiceLoop(_voice, loop);
    }
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyVolume();
}

void AudioSource::SetVolume(float volume) {
    // std::clamp would let NaN through, since every comparison with it is false.
    if (std::isnan(volume)) {
        Log::Warning("AudioSource on '" + GetObject().Path() + "': volume NaN refused");
        return;
    }
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::Play() {
    // Checked before the old voice is stopped, so a refused Play leaves the current sound running.
    auto pcm = Playable(_clip.get(), "Play");
    if (pcm == nullptr) {
        return;
    }
    Mixer& mixer = Mixer::Instance();
    if (_voice != 0) {
        mixer.StopVoice(_voice);
    }
    _voice = mixer.StartVoice(pcm, Audible(), _loop);
    // Moved only after StartVoice has been given its pointer, and dropped when no voice started,
    // so id and buffer stay in step.
    _voicePcm = _voice != 0 ? std::move(pcm) : nullptr;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    auto pcm = Playable(clip.get(), "PlayOneShot");
    if (pcm == nullptr) {
        return;
    }
    if (!std::isfinite(volumeScale) || volumeScale < 0) {
        Log::Warning("AudioSource on '" + GetObject().Path() + "': PlayOneShot volume scale " +
                     std::to_string(volumeScale) + " taken as 1");
        volumeScale = 1;
    }
    // Finished shots are cleared out here, which keeps the list from growing with every sound
    // played.
    DropFinishedOneShots();
    const VoiceId voice =
        Mixer::Instance().StartVoice(std::move(pcm), Audible() * volumeScale, false);
    if (voice != 0) {
        // The scale is stored so that a later volume or mute change can work out this shot's level
        // afresh.
        _oneShots.push_back({voice, volumeScale});
    }
}

void AudioSource::Stop() {
    Mixer& mixer = Mixer::Instance();
    if (_voice != 0) {
        mixer.StopVoice(_voice);
    }
    for (const OneShot& shot : _oneShots) {
        mixer.StopVoice(shot.voice);
    }
    _voice = 0;
    _voicePcm = nullptr;
    _oneShots.clear();
}

// An id stays set after its sound has run out, so the mixer has to be asked; a nonzero id alone
// proves nothing.
bool AudioSource::IsPlaying() const {
    const Mixer& mixer = Mixer::Instance();
    if (_voice != 0 && mixer.IsVoicePlaying(_voice)) {
        return true;
    }
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [&mixer](const OneShot& shot) { return mixer.IsVoicePlaying(shot.voice); });
}

float AudioSource::PlaybackTime() const {
    if (_voice == 0 || _voicePcm == nullptr) {
        return 0;
    }
    const std::int64_t frames = Mixer::Instance().VoicePosition(_voice);
    // A negative position counts as the start. Otherwise 22050 frames at 44100 per second give 0.5
    // seconds.
    return frames < 0 ? 0.0f
                      : static_cast<float>(static_cast<double>(frames) / _voicePcm->sampleRate);
}

// Follows the main voice only, not one-shots: 0.5 seconds into a 2-second clip gives 0.25. The
// check on the length keeps an empty sound from dividing by zero.
float AudioSource::Progress() const {
    if (_voicePcm == nullptr || _voicePcm->Seconds() <= 0) {
        return 0;
    }
    return std::clamp(static_cast<float>(PlaybackTime() / _voicePcm->Seconds()), 0.0f, 1.0f);
}

void AudioSource::Awake() {
    AudioSystem::AttachCurrent();
    // Described fields bind straight to the member and bypass SetVolume, so its range is enforced
    // here: 1.5 becomes 1, -0.2 becomes 0 and NaN becomes 1.
    if (std::isnan(_volume) || _volume < 0 || _volume > 1) {
        Log::Warning("AudioSource on '" + GetObject().Path() + "': volume " +
                     std::to_string(_volume) + " outside 0..1; clamped");
        _volume = std::isnan(_volume) ? 1.0f : std::clamp(_volume, 0.0f, 1.0f);
    }
}

void AudioSource::OnEnable() {
    // Runs on every enable, so the clip starts afresh each time. Testing the clip first avoids
    // Playable's "no clip" warning for a source that has none.
    if (_playOnAwake && _clip != nullptr) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

std::shared_ptr<const PcmBuffer> AudioSource::Playable(const AudioClip* clip,
                                                       const char* call) const {
    const std::string where = "AudioSource on '" + GetObject().Path() + "': " + call + ": ";
    // A voice started while inactive would have missed the Stop in OnDisable and could play on
    // unattended.
    if (!IsActiveAndEnabled()) {
        Log::Warning(where + "the player is not active");
        return nullptr;
    }
    if (clip == nullptr) {
        Log::Warning(where + "no clip");
        return nullptr;
    }
    auto pcm = clip->Pcm();  // logs its own decoding fault
    if (pcm == nullptr || pcm->FrameCount() == 0) {
        Log::Warning(where + "clip '" + clip->Path() + "' has no sound to play");
        return nullptr;
    }
    return pcm;
}

// Each shot is set from the source's level times its own scale, not from its previous level, so
// repeated changes don't pile up: level 0.5 with scale 0.5 gives 0.25 each time.
void AudioSource::ApplyVolume() {
    Mixer& mixer = Mixer::Instance();
    if (_voice != 0) {
        mixer.SetVoiceVolume(_voice, Audible());
    }
    for (const OneShot& shot : _oneShots) {
        mixer.SetVoiceVolume(shot.voice, Audible() * shot.scale);
    }
}

void AudioSource::DropFinishedOneShots() {
    const Mixer& mixer = Mixer::Instance();
    std::erase_if(_oneShots,
                  [&mixer](const OneShot& shot) { return !mixer.IsVoicePlaying(shot.voice); });
}

}  // namespace engine
