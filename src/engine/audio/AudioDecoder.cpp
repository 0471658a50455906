// Ogg Vorbis decoding with stb_vorbis, and the checks every decoder shares. (WAV: AudioDecoderWav.)
#include "engine/audio/AudioDecoder.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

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

std::shared_ptr<const PcmBuffer> AudioDecoder::DecodeOgg(std::span<const std::uint8_t> bytes,
                                                         std::string& error) {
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
    const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    pcm->samples.assign(output, output + count);
    return pcm;
}

}  // namespace engine
