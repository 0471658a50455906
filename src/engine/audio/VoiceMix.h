// The sum of many voices into one output stream: resampled to the output rate, mono or stereo
// mapped to the output channels, each at its own volume, through a peak limiter that keeps the
// sum below full scale.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/resources/PcmBuffer.h"

namespace engine {

// Design. Voices are summed at their own volumes, so one effect plays exactly as loud as its
// clip. When many overlap (a busy battle fires a dozen shots and hits at once) the sum can pass
// full scale; rather than clamping each sample, which crackles, a limiter scales the whole
// output frame down to kCeiling at once (no sample above the ceiling ever leaves) and lets the
// gain recover towards 1 with a release of kReleaseSeconds, so the loud moment sounds loud but
// clean and a single effect after it is back at its own loudness within a fraction of a second.
/// Not thread-safe: the device mixer holds its audio lock around every call.
class VoiceMix {
  public:
    /// The output's peak ceiling: 1 dB below full scale.
    static constexpr float kCeiling = 0.891f;
    /// Time for the limiter's gain to recover about two thirds of the way back to 1.
    static constexpr float kReleaseSeconds = 0.08f;

    /// Output of `sampleRate` frames per second with `channels` (1 or 2) interleaved channels.
    VoiceMix(int sampleRate, int channels);

    void Start(std::uint64_t id, std::shared_ptr<const PcmBuffer> pcm, float volume, bool loop);
    void Stop(std::uint64_t id);
    void SetVolume(std::uint64_t id, float volume);
    void SetLoop(std::uint64_t id, bool loop);
    [[nodiscard]] bool IsPlaying(std::uint64_t id) const;
    /// Source frames played within the current pass; -1 when not playing.
    [[nodiscard]] std::int64_t Position(std::uint64_t id) const;
    [[nodiscard]] float Volume(std::uint64_t id) const;
    [[nodiscard]] std::size_t Count() const { return _voices.size(); }

    /// Writes `frames` output frames into `out` (frames x channels floats within +-kCeiling) and
    /// moves every voice on; voices that reach their end finish, loops wrap.
    void Mix(float* out, int frames);

    [[nodiscard]] int SampleRate() const { return _sampleRate; }
    /// The limiter's present gain: 1 when nothing was loud lately, less while it holds a peak.
    [[nodiscard]] float LimiterGain() const { return _gain; }
    [[nodiscard]] int Channels() const { return _channels; }

  private:
    struct Voice {
        std::uint64_t id = 0;
        std::shared_ptr<const PcmBuffer> pcm;
        float volume = 1;
        bool loop = false;
        double position = 0;  // source frames
    };

    [[nodiscard]] Voice* Find(std::uint64_t id);
    [[nodiscard]] const Voice* Find(std::uint64_t id) const;
    /// Adds one voice into `out`; false when it reached its end.
    bool MixVoice(Voice& voice, float* out, int frames) const;
    /// Scales the summed frames so that none passes kCeiling.
    void Limit(float* out, int frames);

    int _sampleRate;
    int _channels;
    std::vector<Voice> _voices;
    float _gain = 1;
    float _release;  // share of the way back to 1 that the gain recovers per frame
};

}  // namespace engine
