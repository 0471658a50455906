// The sum of many voices into one output stream: resampled to the output rate, mono or stereo
// mapped to the output channels, each at its own volume, clamped to full scale.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/PcmBuffer.h"

namespace engine {

/// Not thread-safe: the device mixer holds its audio lock around every call.
class VoiceMix {
  public:
    /// Output of `sampleRate` frames per second with `channels` (1 or 2) interleaved channels.
    VoiceMix(int sampleRate, int channels);

    /// Starts `pcm` at source frame `position` (0: its first frame).
    void Start(std::uint64_t id, std::shared_ptr<const PcmBuffer> pcm, float volume, bool loop,
               double position = 0);
    void Stop(std::uint64_t id);
    void SetVolume(std::uint64_t id, float volume);
    void SetLoop(std::uint64_t id, bool loop);
    [[nodiscard]] bool IsPlaying(std::uint64_t id) const;
    /// Source frames played within the current pass; -1 when not playing.
    [[nodiscard]] std::int64_t Position(std::uint64_t id) const;
    [[nodiscard]] float Volume(std::uint64_t id) const;
    [[nodiscard]] std::size_t Count() const { return _voices.size(); }

    /// Writes `frames` output frames into `out` (frames x channels floats in -1..1) and moves
    /// every voice on; voices that reach their end finish, loops wrap.
    void Mix(float* out, int frames);

    [[nodiscard]] int SampleRate() const { return _sampleRate; }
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

    int _sampleRate;
    int _channels;
    std::vector<Voice> _voices;
};

}  // namespace engine
