// WAV decoding for the web build (no SDL there): RIFF "WAVE" files of plain 8- or 16-bit PCM,
// which is what the asset generator writes. Other encodings are refused by name.
#include <cstring>

#include "engine/audio/AudioDecoder.h"

namespace engine {
namespace {

std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

std::shared_ptr<const PcmBuffer> AudioDecoder::DecodeWav(std::span<const std::uint8_t> bytes,
                                                         std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "WAV: " + std::to_string(bytes.size()) + " bytes is no RIFF WAVE file";
        return nullptr;
    }
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Le32(bytes, at + 4);
        const std::size_t body = at + 8;
        const std::size_t length = std::min<std::size_t>(size, bytes.size() - body);
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && length >= 16) {
            const std::uint16_t format = Le16(bytes, body);
            if (format != 1) {
                error = "WAV: encoding " + std::to_string(format) + " is not plain PCM";
                return nullptr;
            }
            channels = Le16(bytes, body + 2);
            rate = static_cast<int>(Le32(bytes, body + 4));
            bits = Le16(bytes, body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            data = bytes.subspan(body, length);  // a file cut short keeps what is there
            haveData = true;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
        if (at < body) {
            break;  // a size that wraps around: the file is damaged past here
        }
    }
    if (channels == 0 || !haveData) {
        error = "WAV: no format or no data chunk";
        return nullptr;
    }
    if (std::string shape = CheckShape(channels, rate); !shape.empty()) {
        error = "WAV: " + shape;
        return nullptr;
    }
    if (bits != 8 && bits != 16) {
        error = "WAV: " + std::to_string(bits) + "-bit samples (8 or 16 only here)";
        return nullptr;
    }
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->sampleRate = rate;
    pcm->channels = channels;
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    std::size_t count = data.size() / width;
    count -= count % static_cast<std::size_t>(channels);  // a torn last frame is dropped
    pcm->samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        pcm->samples[i] = bits == 8 ? static_cast<std::int16_t>((data[i] - 128) * 256)
                                    : static_cast<std::int16_t>(Le16(data, i * 2));
    }
    return pcm;
}

}  // namespace engine
