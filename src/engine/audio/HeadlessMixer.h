// A mixer without output: voices play on in the engine's real time and end when their sound
// would have ended (or wrap when looping), so games and tests run as with sound.
#pragma once

#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

class HeadlessMixer : public Mixer {
  public:
    VoiceId StartVoice(std::shared_ptr<const PcmBuffer> pcm, float volume, bool loop) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoiceLoop(VoiceId voice, bool loop) override;
    [[nodiscard]] bool IsVoicePlaying(VoiceId voice) const override;
    [[nodiscard]] std::int64_t VoicePosition(VoiceId voice) const override;
    [[nodiscard]] float VoiceVolume(VoiceId voice) const override;
    [[nodiscard]] std::size_t VoiceCount() const override { return _voices.size(); }
    /// The playing voices in the order they started.
    [[nodiscard]] std::vector<VoiceId> Voices() const;
    /// Hands every playing voice over (in start order) and forgets them: the sound device takes
    /// them on when it opens after the first frames.
    [[nodiscard]] std::vector<VoiceState> TakeVoices();
    /// Moves every voice on by `realSeconds`; voices that reach their end finish (loops wrap).
    /// Negative or non-finite times are ignored.
    void Advance(double realSeconds) override;

  private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const PcmBuffer> pcm;
        float volume = 1;
        bool loop = false;
        double position = 0;  // frames
    };

    [[nodiscard]] Voice* Find(VoiceId voice);
    [[nodiscard]] const Voice* Find(VoiceId voice) const;

    std::vector<Voice> _voices;  // in start order
};

}  // namespace engine
