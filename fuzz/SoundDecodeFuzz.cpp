// Fuzzes sound decoding: any bytes decode as WAV or Ogg Vorbis or are refused with a reason,
// and nothing is allocated from a size the file only claims.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioDecoder.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const std::span<const std::uint8_t> bytes(data, size);
    for (const engine::AudioFormat format : {engine::AudioFormat::Wav, engine::AudioFormat::Ogg}) {
        std::string error;
        const auto pcm = engine::AudioDecoder::Decode(bytes, format, error);
        if (pcm == nullptr && error.empty()) {
            __builtin_trap();  // a refusal always says why
        }
    }
    return 0;
}
