// A mono sound being synthesised: float samples at a fixed rate. A looping buffer wraps every
// write around its end, so a note that rings past the end sounds again at the start and the
// loop has no seam.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

class SoundBuffer {
  public:
    static constexpr int kSampleRate = 44100;

    /// `seconds` of silence; `loop` makes writes past the end wrap to the start.
    SoundBuffer(double seconds, bool loop);

    [[nodiscard]] std::int64_t Size() const { return static_cast<std::int64_t>(_samples.size()); }
    [[nodiscard]] float At(std::int64_t i) const { return _samples[static_cast<std::size_t>(i)]; }

    /// Adds `value` at sample `index` (wrapped when looping, ignored outside otherwise).
    void Add(std::int64_t index, float value);
    /// Echoes: `taps` repeats each `delay` seconds later, each `feedback` times the last.
    void Echo(double delay, float feedback, int taps);
    /// Scales so that the loudest sample is `peak`; silence stays silent.
    void Normalise(float peak);
    /// Soft limit: tanh(drive x) / tanh(drive), keeping the sign and shape of quiet parts.
    void SoftClip(float drive);
    /// Fades the first and last `seconds` (a one-shot sound's edges never click).
    void FadeEdges(double seconds);
    /// Removes a constant offset (mean of all samples).
    void RemoveOffset();

    /// 16-bit PCM mono WAV bytes.
    [[nodiscard]] std::vector<std::uint8_t> ToWav() const;

  private:
    std::vector<float> _samples;
    bool _loop;
};

}  // namespace assetgen
