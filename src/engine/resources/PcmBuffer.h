// Decoded sound: interleaved signed 16-bit samples at the clip's own rate and channel count.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct PcmBuffer {
    int sampleRate = 0;                 // frames per second
    int channels = 0;                   // 1 mono, 2 stereo, ...
    std::vector<std::int16_t> samples;  // frame after frame, channels interleaved

    /// Frames (one sample per channel each).
    [[nodiscard]] std::int64_t FrameCount() const {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
    /// Seconds of sound.
    [[nodiscard]] double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0;
    }
};

}  // namespace engine
