// An audio player on a scene object: a clip with loop, mute and volume; Play restarts the clip,
// PlayOneShot adds overlapping sounds, Stop ends them all.
//
// Sounds play through the installed Mixer in real time (the global time scale does not touch
// them). Mute and volume apply at once to everything the player is sounding, one-shots
// included. Switching the object or the player off stops its sounds; with play-on-awake the
// clip starts on every switching on.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/resources/AudioClip.h"

namespace engine {

template <class T>
class ComponentFields;

class AudioSource : public Component {
  public:
    ~AudioSource() override;

    [[nodiscard]] const std::shared_ptr<const AudioClip>& GetClip() const { return _clip; }
    /// Replaces the clip; a different clip stops the one playing (one-shots go on).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    [[nodiscard]] bool Loop() const { return _loop; }
    /// Applies to the clip playing now as well.
    void SetLoop(bool loop);
    [[nodiscard]] bool Mute() const { return _mute; }
    void SetMute(bool mute);
    /// 0..1.
    [[nodiscard]] float Volume() const { return _volume; }
    /// Clamped to 0..1; NaN is refused (logged).
    void SetVolume(float volume);
    [[nodiscard]] bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    /// Plays the clip from its start, replacing the clip's previous play (one-shots go on).
    /// Logged and ignored without a clip, for a clip that does not decode, or when the player
    /// is not active and enabled.
    void Play();
    /// Plays `clip` once over whatever plays, at the player's volume times `volumeScale`.
    /// Logged and ignored like Play.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    /// Ends the clip and every one-shot at once.
    void Stop();

    /// True while the clip or any one-shot still sounds.
    [[nodiscard]] bool IsPlaying() const;
    /// Seconds into the clip's play (within one pass of a loop); 0 when it is not playing.
    [[nodiscard]] float PlaybackTime() const;
    /// PlaybackTime as a share of the clip's length, 0..1.
    [[nodiscard]] float Progress() const;

    /// The fields files may set: "clip", "loop", "mute", "volume", "playOnAwake".
    static void DescribeFields(ComponentFields<AudioSource>& fields);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct OneShot {
        VoiceId voice = 0;
        float scale = 1;
    };

    [[nodiscard]] float Audible() const { return _mute ? 0.0f : _volume; }
    /// A decoded buffer of `clip`, or nullptr (logged) when there is nothing to play.
    [[nodiscard]] std::shared_ptr<const PcmBuffer> Playable(const AudioClip* clip,
                                                            const char* call) const;
    void ApplyVolume();
    void DropFinishedOneShots();

    std::shared_ptr<const AudioClip> _clip;
    bool _loop = false;
    bool _mute = false;
    float _volume = 1;
    bool _playOnAwake = false;

    VoiceId _voice = 0;  // the clip's play
    std::shared_ptr<const PcmBuffer> _voicePcm;
    std::vector<OneShot> _oneShots;
};

}  // namespace engine
