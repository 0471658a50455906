// Decodes sound files into PCM: WAV through SDL2 (plain PCM by our own reader on the web), Ogg
// Vorbis through stb_vorbis.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/resources/AudioClip.h"
#include "engine/resources/PcmBuffer.h"

namespace engine {

class AudioDecoder {
  public:
    /// Most channels a sound may have.
    static constexpr int kMaxChannels = 8;
    /// Highest sample rate accepted, frames per second.
    static constexpr int kMaxSampleRate = 384000;

    /// Decodes `bytes` (a whole file) into 16-bit samples at the file's rate and channel count.
    /// nullptr with `error` set when the bytes are not a sound of that format (or are beyond the
    /// limits above). WAV may be PCM of 8 to 32 bits, float or ADPCM: SDL converts the samples.
    [[nodiscard]] static std::shared_ptr<const PcmBuffer> Decode(
        std::span<const std::uint8_t> bytes, AudioFormat format, std::string& error);
    /// The sound's rate, channels and length without its samples (lengthOnlyFrames), as
    /// Decode would give them; nullptr when the header cannot tell (compressed WAV, Ogg, a
    /// damaged file): then Decode it.
    [[nodiscard]] static std::shared_ptr<const PcmBuffer> ReadLength(
        std::span<const std::uint8_t> bytes, AudioFormat format);
    [[nodiscard]] static std::shared_ptr<const PcmBuffer> DecodeWav(
        std::span<const std::uint8_t> bytes, std::string& error);
    [[nodiscard]] static std::shared_ptr<const PcmBuffer> DecodeOgg(
        std::span<const std::uint8_t> bytes, std::string& error);

    /// Empty when `channels` and `rate` are within the limits above, else what is wrong.
    [[nodiscard]] static std::string CheckShape(int channels, int rate);
};

}  // namespace engine
