// WAV decoding with SDL_LoadWAV_RW and SDL's converter (PCM of any depth, float, A-law, mu-law),
// after every chunk size has been bounded by the file.
#include <SDL.h>

#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/platform/SdlLibrary.h"

namespace engine {
namespace {

/// Frees SDL's WAV buffer on every way out.
struct WavBuffer {
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~WavBuffer() { Sdl().FreeWAV(data); }
};

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) |
           (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

void Write32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// SDL allocates what a chunk header claims before it reads a byte, so a 7 KB file claiming a
// 4 GB "data" chunk made it ask for 4 GB. Every size is bounded by the file here first: a
// "data" chunk cut short (a file truncated by a crash) is shortened to what is there, any
// other chunk claiming more than the file holds is refused, and only the plain sample formats
// are passed on (the compressed ones size their output from header fields as well).
// Returns the bytes to hand to SDL, or nullopt with `error` set.
std::optional<std::vector<std::uint8_t>> BoundedWav(std::span<const std::uint8_t> bytes,
                                                    std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "WAV: no RIFF/WAVE header";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bounded(bytes.begin(), bytes.end());
    Write32(bounded, 4, static_cast<std::uint32_t>(bytes.size() - 8));
    bool sawFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(reinterpret_cast<const char*>(bytes.data() + at), 4);
        const std::uint64_t claimed = Read32(bytes, at + 4);
        const std::uint64_t left = bytes.size() - at - 8;
        if (id == "fmt " && claimed >= 2 && left >= 2) {
            const std::uint32_t tag = bytes[at + 8] | (std::uint32_t{bytes[at + 9]} << 8);
            constexpr std::uint32_t kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7;
            constexpr std::uint32_t kExtensible = 0xFFFE;
            if (tag != kPcm && tag != kFloat && tag != kALaw && tag != kMuLaw &&
                tag != kExtensible) {
                error = "WAV: sample format " + std::to_string(tag) + " is not supported";
                return std::nullopt;
            }
            sawFormat = true;
        }
        if (claimed > left) {
            if (id != "data") {
                error = "WAV: chunk \"" + id + "\" claims " + std::to_string(claimed) +
                        " bytes but the file holds only " + std::to_string(left) + " after it";
                return std::nullopt;
            }
            Write32(bounded, at + 4, static_cast<std::uint32_t>(left));
            break;
        }
        at += 8 + claimed + (claimed & 1);  // chunks are padded to an even size
    }
    if (!sawFormat) {
        error = "WAV: no \"fmt \" chunk before the samples";
        return std::nullopt;
    }
    return bounded;
}

/// The whole 16-bit samples in `bytes` bytes at `from`; a part-sample at the end is dropped, and
/// fewer bytes than one sample (a conversion that left nothing) make no samples.
void CopySamples(const Uint8* from, std::size_t bytes, std::vector<std::int16_t>& samples) {
    samples.resize(bytes / sizeof(std::int16_t));
    if (!samples.empty()) {
        std::memcpy(samples.data(), from, samples.size() * sizeof(std::int16_t));
    }
}

}  // namespace

std::shared_ptr<const PcmBuffer> AudioDecoder::DecodeWav(std::span<const std::uint8_t> bytes,
                                                         std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "WAV: " + std::to_string(bytes.size()) + " bytes is no sound file";
        return nullptr;
    }
    if (std::string missing; SdlLibrary::Load(missing) == nullptr) {
        error = "WAV: " + missing;
        return nullptr;
    }
    const std::optional<std::vector<std::uint8_t>> bounded = BoundedWav(bytes, error);
    if (!bounded) {
        return nullptr;
    }
    SDL_RWops* stream = Sdl().RWFromConstMem(bounded->data(), static_cast<int>(bounded->size()));
    if (stream == nullptr) {
        error = std::string("WAV: ") + Sdl().GetError();
        return nullptr;
    }
    SDL_AudioSpec spec{};
    WavBuffer wav;
    if (Sdl().LoadWAV_RW(stream, 1, &spec, &wav.data, &wav.length) == nullptr) {
        error = std::string("WAV: ") + Sdl().GetError();
        return nullptr;
    }
    if (std::string shape = CheckShape(spec.channels, spec.freq); !shape.empty()) {
        error = "WAV: " + shape;
        return nullptr;
    }

    SDL_AudioCVT convert;
    const int built = Sdl().BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq,
                                          AUDIO_S16SYS, spec.channels, spec.freq);
    if (built < 0) {
        error = std::string("WAV: cannot convert the samples: ") + Sdl().GetError();
        return nullptr;
    }
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->sampleRate = spec.freq;
    pcm->channels = spec.channels;
    if (wav.length == 0) {  // a sound of no samples: nothing to convert or copy
        return pcm;
    }
    if (built == 0) {  // already 16-bit in this machine's byte order
        CopySamples(wav.data, wav.length, pcm->samples);
    } else {
        if (wav.length > static_cast<Uint32>(INT_MAX / convert.len_mult)) {
            error = "WAV: too long to convert";
            return nullptr;
        }
        std::vector<Uint8> work(static_cast<std::size_t>(wav.length) *
                                static_cast<std::size_t>(convert.len_mult));
        std::memcpy(work.data(), wav.data, wav.length);
        convert.buf = work.data();
        convert.len = static_cast<int>(wav.length);
        if (Sdl().ConvertAudio(&convert) != 0) {
            error = std::string("WAV: cannot convert the samples: ") + Sdl().GetError();
            return nullptr;
        }
        CopySamples(work.data(), static_cast<std::size_t>(convert.len_cvt), pcm->samples);
    }
    // A torn last frame (a file cut short) is dropped rather than read past.
    pcm->samples.resize(pcm->samples.size() - pcm->samples.size() % pcm->channels);
    return pcm;
}

}  // namespace engine
