// Ogg Vorbis decoding with stb_vorbis, and the checks every decoder shares. (WAV: AudioDecoderWav.)
#include "engine/audio/AudioDecoder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {
namespace {

// Turns Ogg Vorbis bytes into 16-bit PCM, sends WAV bytes to their own decoder, and can read a
// plain WAV's length from its headers alone. Decode picks the decoder by format; both decoders
// pass the channel count and rate through CheckShape, as does ReadLength, so one set of limits
// holds for all. The small readers at the top assemble little-endian values byte by byte, whatever
// the machine's byte order.
bool Tag(std::span<const std::uint8_t> bytes, std::size_t at, const char (&tag)[5]) {
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Has no bounds check of its own: the caller must know that two bytes exist at `at`. Bytes 0x44
// 0xAC give 0xAC44, which is 44100.
std::uint32_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8;
}

std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return Le16(bytes, at) | Le16(bytes, at + 2) << 16;
}

}  // namespace

// The text carries no format name, because each decoder puts its own "Ogg: " or "WAV: " in front.
std::string AudioDecoder::CheckShape(int channels, int rate) {
    if (channels < 1 || channels > AudioDecoder::kMaxChannels) {
        return "unsupported channel count " + std::to_string(channels);
    }
    if (rate < 1 || rate > AudioDecoder::kMaxSampleRate) {
        return "unsupported sample rate " + std::to_string(rate);
    }
    return {};
}

std::shared_ptr<const PcmBuffer> AudioDecoder::Decode(std::span<const std::uint8_t> bytes,
                                                      AudioFormat format, std::string& error) {
    return format == AudioFormat::Wav ? DecodeWav(bytes, error) : DecodeOgg(bytes, error);
}

std::shared_ptr<const PcmBuffer> AudioDecoder::ReadLength(std::span<const std::uint8_t> bytes,
                                                          AudioFormat format) {
    if (format != AudioFormat::Wav || bytes.size() < 12 || !Tag(bytes, 0, "RIFF") ||
        !Tag(bytes, 8, "WAVE")) {
        return nullptr;
    }
    // Walk the chunks for "fmt " then "data"; only plain PCM and float are read here.
    int channels = 0;
    int rate = 0;
    std::uint32_t blockAlign = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Le32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (Tag(bytes, at, "fmt ")) {
            // The fields read below lie in the first 16 bytes of the chunk, so both the claimed
            // size and the real bytes must cover them.
            if (size < 16 || body + 16 > bytes.size()) {
                return nullptr;
            }
            const std::uint32_t tag = Le16(bytes, body);
            if (tag != 1 && tag != 3) {
                return nullptr;  // compressed or extensible: SDL knows best
            }
            channels = static_cast<int>(Le16(bytes, body + 2));
            rate = static_cast<int>(Le32(bytes, body + 4));
            // Bytes per frame, all channels together: 4 for 16-bit stereo.
            blockAlign = Le16(bytes, body + 12);
        } else if (Tag(bytes, at, "data")) {
            // A zero here also means that no "fmt " chunk came before the samples; it must not
            // reach the division below.
            if (blockAlign == 0 || !CheckShape(channels, rate).empty()) {
                return nullptr;
            }
            // A file cut short counts only what is there: a claim of 1000 bytes with 402 left and
            // 4-byte frames gives 100 frames, the torn one dropped. The loop condition keeps
            // `body` within the file, so the subtraction can't wrap.
            const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
            auto pcm = std::make_shared<PcmBuffer>();
            pcm->sampleRate = rate;
            pcm->channels = channels;
            pcm->lengthOnlyFrames = static_cast<std::int64_t>(available / blockAlign);
            return pcm->lengthOnlyFrames > 0 ? pcm : nullptr;
        }
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    return nullptr;
}

std::shared_ptr<const PcmBuffer> AudioDecoder::DecodeOgg(std::span<const std::uint8_t> bytes,
                                                         std::string& error) {
    // stb_vorbis takes the length as an int, so anything larger has to be refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "Ogg: " + std::to_string(bytes.size()) + " bytes is no sound file";
        return nullptr;
    }
    int channels = 0;
    int rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                &channels, &rate, &output);
    // stb_vorbis allocates with malloc; hand it back whatever happens below.
    const std::unique_ptr<short, decltype(&std::free)> owned(output, &std::free);
    if (frames < 0 || output == nullptr) {
        error = "Ogg: not a decodable Ogg Vorbis stream";
        return nullptr;
    }
    if (std::string shape = CheckShape(channels, rate); !shape.empty()) {
        error = "Ogg: " + shape;
        return nullptr;
    }
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->sampleRate = rate;
    pcm->channels = channels;
    // stb_vorbis counts frames per channel, while the buffer holds interleaved samples: 44100
    // stereo frames are 88200 samples. Widening before the multiplication keeps long sounds from
    // overflowing an int.
    const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    pcm->samples.assign(output, output + count);
    return pcm;
}

}  // namespace engine
