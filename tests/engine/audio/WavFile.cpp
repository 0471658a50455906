// Little-endian RIFF/WAVE writing for tests.
#include "WavFile.h"

namespace engine::test {
namespace {

// Shifting and masking the value fixes the order as low byte first on any host: 0x1234 goes out as
// 34 12.
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

}  // namespace

std::string MakeWav(std::uint16_t formatTag, int bitsPerSample, int channels, int sampleRate,
                    std::string_view data) {
    // Bytes in one frame across all channels, so 16-bit stereo gives 2 * 16 / 8 = 4. The byte rate
    // below is this times the sample rate.
    const auto blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
    std::string out = "RIFF";
    // The RIFF size leaves out its own eight-byte header and counts "WAVE", the fmt header and
    // body, the data header and the payload. Four bytes of data give 40 here and a 48-byte result.
    Put32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, formatTag);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, static_cast<std::uint16_t>(bitsPerSample));
    out += "data";
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.append(data);
    return out;
}

std::string MakeWav16(int channels, int sampleRate, const std::vector<std::int16_t>& samples) {
    std::string data;
    for (std::int16_t s : samples) {
        // The cast keeps the two's complement bits, so -1 is stored as FF FF.
        Put16(data, static_cast<std::uint16_t>(s));
    }
    return MakeWav(kWavPcm, 16, channels, sampleRate, data);
}

std::string MakeSilence(int sampleRate, int frames) {
    return MakeWav16(1, sampleRate, std::vector<std::int16_t>(static_cast<std::size_t>(frames), 0));
}

}  // namespace engine::test
