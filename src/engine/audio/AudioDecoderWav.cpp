// WAV decoding with SDL_LoadWAV_RW and SDL's converter (any PCM depth, float or ADPCM).
#include <SDL.h>

#include <climits>
#include <cstring>

#include "engine/audio/AudioDecoder.h"

namespace engine {
namespace {

/// Frees SDL's WAV buffer on every way out.
struct WavBuffer {
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~WavBuffer() { SDL_FreeWAV(data); }
};

}  // namespace

std::shared_ptr<const PcmBuffer> AudioDecoder::DecodeWav(std::span<const std::uint8_t> bytes,
                                                         std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "WAV: " + std::to_string(bytes.size()) + " bytes is no sound file";
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        error = std::string("WAV: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec spec{};
    WavBuffer wav;
    if (SDL_LoadWAV_RW(stream, 1, &spec, &wav.data, &wav.length) == nullptr) {
        error = std::string("WAV: ") + SDL_GetError();
        return nullptr;
    }
    if (std::string shape = AudioDecoder::CheckShape(spec.channels, spec.freq); !shape.empty()) {
        error = "WAV: " + shape;
        return nullptr;
    }

    SDL_AudioCVT convert;
    const int built = SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq,
                                        AUDIO_S16SYS, spec.channels, spec.freq);
    if (built < 0) {
        error = std::string("WAV: cannot convert the samples: ") + SDL_GetError();
        return nullptr;
    }
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->sampleRate = spec.freq;
    pcm->channels = spec.channels;
    if (built == 0) {  // already 16-bit in this machine's byte order
        pcm->samples.resize(wav.length / sizeof(std::int16_t));
        std::memcpy(pcm->samples.data(), wav.data, pcm->samples.size() * sizeof(std::int16_t));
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
        if (SDL_ConvertAudio(&convert) != 0) {
            error = std::string("WAV: cannot convert the samples: ") + SDL_GetError();
            return nullptr;
        }
        pcm->samples.resize(static_cast<std::size_t>(convert.len_cvt) / sizeof(std::int16_t));
        std::memcpy(pcm->samples.data(), work.data(), pcm->samples.size() * sizeof(std::int16_t));
    }
    // A torn last frame (a file cut short) is dropped rather than read past.
    pcm->samples.resize(pcm->samples.size() - pcm->samples.size() % pcm->channels);
    return pcm;
}

}  // namespace engine
